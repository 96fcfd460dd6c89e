pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The first screen: sign in to the back office or explore the demo.
Page {
    id: page

    function openServerDialog() {
        // Read on first use: most starts never open it.
        if (!serverDialog)
            serverDialog = Qt.createComponent(Qt.resolvedUrl("ServerDialog.qml"))
        const dialog = serverDialog.createObject(Overlay.overlay, {
            savedHandler: address => ApplicationWindow.window.showToast(Tr.t("Server") + ": " + address, false)
        })
        dialog.open()
    }

    // Typing starts in the first field still to fill: the organisation is usually remembered.
    function focusFirstEmpty() {
        if (organisation.text === "")
            organisation.forceActiveFocus()
        else if (userName.text === "")
            userName.forceActiveFocus()
        else
            password.forceActiveFocus()
    }

    objectName: "loginPage"
    Component.onCompleted: focusFirstEmpty()
    // Qt Quick Controls announce a page as a page tab; it needs a name like any tab.
    Accessible.name: Tr.t("Sign in", Tr.revision)

    LoginModel {
        id: login
        commands: App
    }

    property Component serverDialog: null

    background: GradientBox {
        startColor: Config.brand.darkColor
        endColor: Config.brand.primaryColor
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Panel {
            id: card
            width: Math.min(420, page.width - 32)
            anchors.centerIn: parent
            padding: 24

            ColumnLayout {
                width: card.width - 2 * card.padding
                spacing: 14

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    BrandLogo {
                        size: 52
                        logoAsset: Config.brand.logoAsset
                        shortName: Config.brand.shortName
                        primaryColor: Config.brand.primaryColor
                        accentColor: Config.brand.accentColor
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: Config.brand.displayName
                            font.pixelSize: 22
                            font.weight: Font.Bold
                            color: Theme.textDark
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: Config.brand.tagline
                            color: Theme.grey
                            wrapMode: Text.Wrap
                        }
                    }
                    LanguageMenu {
                        onFailed: message => ApplicationWindow.window.showToast(message, true)
                    }
                }

                LoginField {
                    id: organisation
                    objectName: "organisationField"
                    iconName: "storefront"
                    label: Tr.t("Organisation", Tr.revision)
                    text: Config.tenancyName
                    onAccepted: userName.forceActiveFocus()
                }
                LoginField {
                    id: userName
                    objectName: "userNameField"
                    iconName: "person"
                    label: Tr.t("Username or email", Tr.revision)
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    onAccepted: password.forceActiveFocus()
                }
                LoginField {
                    id: password
                    objectName: "passwordField"
                    iconName: "lock"
                    label: Tr.t("Password", Tr.revision)
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    onAccepted: if (!login.busy) login.signIn(organisation.text, userName.text, password.text)
                }

                TextEdit {
                    objectName: "loginError"
                    Layout.fillWidth: true
                    visible: login.error !== ""
                    text: login.error
                    color: Theme.red
                    readOnly: true
                    // A message to read, not a field to type in.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    selectByMouse: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                }

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56

                    BusyIndicator {
                        objectName: "loginSpinner"
                        anchors.centerIn: parent
                        visible: login.busy
                        running: login.busy
                    }
                    ActionButton {
                        objectName: "signInButton"
                        anchors.fill: parent
                        visible: !login.busy
                        label: Tr.t("Sign in", Tr.revision)
                        iconName: "login"
                        buttonHeight: 56
                        onTapped: login.signIn(organisation.text, userName.text, password.text)
                    }
                }

                Button {
                    objectName: "demoButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 46
                    enabled: !login.busy
                    flat: false
                    highlighted: false
                    Material.background: "transparent"
                    onClicked: login.startDemo()
                    Accessible.name: Tr.t("Explore demo", Tr.revision)
                    Accessible.onPressAction: if (enabled) clicked()
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        MaterialIcon { name: "play_arrow"; color: Theme.primary; size: 22 }
                        Label {
                            text: Tr.t("Explore demo", Tr.revision)
                            color: Theme.primary
                            font.weight: Font.DemiBold
                        }
                        Item { Layout.fillWidth: true }
                    }
                    background: Rectangle {
                        radius: 10
                        color: parent.pressed ? Theme.outlinedPressedFill : "transparent"
                        border.color: Theme.primary
                        border.width: 1
                        opacity: parent.enabled ? 1 : 0.5
                    }
                }

                ItemDelegate {
                    objectName: "serverLine"
                    Layout.fillWidth: true
                    implicitHeight: 48
                    onClicked: page.openServerDialog()
                    // Reached with Tab like the buttons above it. As a list row it gets no press action
                    // from Qt, so it declares one.
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: Tr.t("Server", Tr.revision) + ": " + Config.apiBaseUrl
                    Accessible.onPressAction: clicked()
                    contentItem: RowLayout {
                        spacing: 8
                        MaterialIcon { name: "dns"; size: 20; color: Theme.grey }
                        Label {
                            Layout.fillWidth: true
                            text: Tr.t("Server", Tr.revision) + ": " + Config.apiBaseUrl
                            color: Theme.textMedium
                            elide: Text.ElideRight
                        }
                        MaterialIcon { name: "edit"; size: 16; color: Theme.grey }
                    }
                }

                Label {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: Config.brand.poweredBy
                    color: Theme.grey
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
