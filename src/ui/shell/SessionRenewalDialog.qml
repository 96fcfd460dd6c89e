pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Olvento

// Over whatever screen is open when the back office says the session expired: the same operator's
// password brings it back, with the basket, the checkout and any payment where they were.
Dialog {
    id: dialog

    required property SessionRenewalModel model
    // "Sign out" instead: the shell's own way, which asks first when something would be lost.
    signal signOutRequested

    function ask() {
        if (!visible)
            open()
    }

    function submit() {
        if (password.text.length > 0)
            dialog.model.renew(password.text)
    }

    objectName: "sessionRenewalDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 24 : 440)
    modal: true
    title: Tr.t("Session expired", Tr.revision)
    // Only signing in again or out closes it: behind it, the server refuses everything.
    closePolicy: Popup.NoAutoClose
    onOpened: password.forceActiveFocus()
    // The password is not kept about once it has been used.
    onClosed: password.text = ""

    Connections {
        target: dialog.model
        function onChanged() {
            if (!dialog.model.pending && dialog.visible)
                dialog.close()
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            objectName: "sessionRenewalText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            text: dialog.model.message
            font.pixelSize: 15
            color: Theme.textDark
        }

        TextField {
            id: password

            objectName: "sessionRenewalPassword"
            Layout.fillWidth: true
            Accessible.name: placeholderText
            placeholderText: Tr.t("Password", Tr.revision)
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !dialog.model.busy
            onAccepted: dialog.submit()
        }

        Label {
            objectName: "sessionRenewalError"
            Layout.fillWidth: true
            visible: text.length > 0
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            text: dialog.model.error
            font.pixelSize: 13
            color: Theme.red
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            objectName: "sessionRenewalSignOut"
            Accessible.onPressAction: clicked()
            flat: true
            enabled: !dialog.model.busy
            text: Tr.t("Sign out", Tr.revision)
            onClicked: {
                dialog.close()
                dialog.signOutRequested()
            }
        }
        Button {
            objectName: "sessionRenewalSignIn"
            Accessible.onPressAction: clicked()
            flat: true
            enabled: !dialog.model.busy && password.text.length > 0
            text: Tr.t("Sign in", Tr.revision)
            onClicked: dialog.submit()
        }
    }
}
