import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// A modal side panel along the window's end edge (right, or left when written right to left),
// dimming the rest of the window; a tap outside closes it without a result.
Drawer {
    id: host

    property Component content
    property var contentProperties: ({})
    property real widthFactor: 0.42
    property var resultHandler: null
    property var result: undefined

    function finish(value) {
        result = value
        close()
    }

    edge: Theme.rightToLeft ? Qt.LeftEdge : Qt.RightEdge
    width: Panels.sidePanelWidth(parent ? parent.width : 0, widthFactor)
    height: parent ? parent.height : 0
    modal: true
    // The close policy below acts only on an interactive drawer: a non-interactive one ignores a
    // press on the barrier altogether. A margin of 0 keeps it from being dragged in from the edge
    // (the host exists only while its panel is shown in any case); a sideways swipe on the open
    // panel slides it out, which, like a tap beside it, closes it without a result.
    interactive: true
    dragMargin: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Takes the keyboard while open, so Escape closes it and Tab stays inside.
    focus: true
    background: Rectangle { color: "white" }
    Material.elevation: 16
    Overlay.modal: Rectangle { color: Theme.scrim }


    contentItem: Loader {
        id: loader
        // The panel's content has the keyboard, so it closes the panel on Escape itself, without
        // a result, whichever of it and the drawer sees the key first.
        focus: true
        Keys.onEscapePressed: host.finish(undefined)
        sourceComponent: host.content
        onLoaded: {
            for (const key in host.contentProperties)
                item[key] = host.contentProperties[key]
            if (item.hasOwnProperty("panelHost"))
                item.panelHost = host
        }
    }

    onClosed: {
        const callback = resultHandler
        const value = result
        resultHandler = null
        destroy()
        if (callback)
            callback(value)
    }
}
