import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// The root of the screens: the sign-in screen while signed out, the home shell in a session. It
// follows the language: direction, font and the toolkit's own texts.
ApplicationWindow {
    id: window

    // Opens a modal side panel on the end edge. `onResult` gets the value the panel closes with
    // (undefined when closed by its close button or a tap outside).
    function showSidePanel(component, properties, widthFactor, onResult) {
        // Side panels belong to the screens behind the sign-in; their host is read on first use.
        if (!sidePanelHost)
            sidePanelHost = Qt.createComponent(Qt.resolvedUrl("widgets/SidePanelHost.qml"))
        const panel = sidePanelHost.createObject(window.contentItem, {
            content: component,
            contentProperties: properties || {},
            widthFactor: widthFactor || 0.42,
            resultHandler: onResult || null
        })
        panel.open()
        return panel
    }

    // Pushes a full page above the current screen (the shell included). `onResult` gets the value
    // the page is closed with through popPage (undefined for a plain back).
    function pushPage(component, properties, onResult) {
        const page = pages.push(component, properties || {})
        pageCallbacks.push(onResult || null)
        return page
    }

    // Closes the top page with a result.
    function popPage(result) {
        closePage(result, StackView.PopTransition)
    }

    // The same without the slide, so the screen below takes the very next tap (a confirmation
    // closed at the end of a sale).
    function popPageNow(result) {
        closePage(result, StackView.Immediate)
    }

    function closePage(result, operation) {
        if (pages.depth <= 1)
            return
        const callback = pageCallbacks.pop()
        pages.pop(operation)
        if (callback)
            callback(result)
    }

    property var pageCallbacks: []
    property Component sidePanelHost: null

    // One short message under the header; a new one replaces the one showing. The message box is
    // made for the first message: the first frame need not wait for a popup it does not show.
    function showToast(message, error) {
        if (!toast)
            toast = Qt.createComponent(Qt.resolvedUrl("widgets/Toast.qml")).createObject(window, {
                parent: Overlay.overlay
            })
        toast.show(message, error === true)
    }

    // Takes the message away before its time: what it said no longer holds.
    function hideToast() {
        if (toast)
            toast.close()
    }

    property Popup toast: null

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: Config.brand.displayName
    color: Theme.background
    locale: Qt.locale(Tr.locale)
    font.family: Theme.fontFamily !== "" ? Theme.fontFamily : Qt.application.font.family

    LayoutMirroring.enabled: Theme.rightToLeft
    LayoutMirroring.childrenInherit: true

    Material.theme: Material.Light
    Material.primary: primaryShade
    Material.accent: accentShade
    Material.background: Theme.surface
    Material.foreground: Theme.textDark

    // Theme changes fade over 200 ms rather than jumping. The toolkit's accent (dialog buttons,
    // switches, focus lines) is the brand's main colour, as in current material design, where the
    // secondary colour is kept for the few places that show it on purpose.
    property color primaryShade: Theme.primary
    property color accentShade: Theme.primary
    Behavior on primaryShade { ColorAnimation { duration: 200 } }
    Behavior on accentShade { ColorAnimation { duration: 200 } }

    StackView {
        id: pages
        objectName: "pageStack"
        anchors.fill: parent
        // A page pushed above the screen takes the keyboard, so Escape and Tab work on it at once.
        focus: true
        initialItem: Loader {
            id: screen
            objectName: "screenRoot"
            // By address, not by type: the first frame waits only for the sign-in screen, and the
            // screens of a session are read when a session starts.
            source: Session.signedIn ? Qt.resolvedUrl("shell/HomeShell.qml") : Qt.resolvedUrl("login/LoginPage.qml")
            // Pages opened above the screen belong to the session that opened them.
            onSourceChanged: {
                if (pages.depth > 1)
                    pages.pop(null, StackView.Immediate)
                window.pageCallbacks = []
            }
        }
    }
}
