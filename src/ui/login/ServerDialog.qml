pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The server address dialog: view, reset, test and save the back-office address.
Dialog {
    id: dialog

    // Called with the address now in use after "Save".
    property var savedHandler: null

    objectName: "serverDialog"
    title: Tr.t("Server address", Tr.revision)
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(460 + leftPadding + rightPadding, (parent ? parent.width : 500) - 24)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true
    onClosed: destroy()

    function save() {
        const address = serverModel.save()
        if (address === "")
            return
        const callback = dialog.savedHandler
        dialog.close()
        if (callback)
            callback(address)
    }

    // A successful test keeps the address as a save does: both ask first when orders of the
    // session's server would be left waiting for it.
    function afterAsking(action) {
        const question = serverModel.changeQuestion()
        if (question === "") {
            action()
            return
        }
        changeQuestion.action = action
        changeQuestion.text = question
        changeQuestion.open()
    }

    ConfirmDialog {
        id: changeQuestion

        property var action: null

        objectName: "serverChangeQuestion"
        // The questions about orders in the journal: a little wider, in the dark text of the queue.
        maxWidth: 460
        textColor: Theme.textDark
        title: Tr.t("Change the server?", Tr.revision)
        cancelText: Tr.t("Keep this server", Tr.revision)
        confirmText: Tr.t("Change the server", Tr.revision)
        onConfirmed: {
            if (action)
                action()
        }
    }

    ServerDialogModel {
        id: serverModel
        config: Config
        commands: App
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        TextField {
            id: addressField
            objectName: "serverAddressField"
            Layout.fillWidth: true
            text: serverModel.address
            placeholderText: serverModel.exampleAddress
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            selectByMouse: true
            onTextEdited: serverModel.address = text
            // Typing starts in the address; Tab then walks the buttons.
            focus: true
            Accessible.name: dialog.title
        }
        Label {
            Layout.fillWidth: true
            text: "Default: " + serverModel.defaultAddress
            color: Theme.grey
            font.pixelSize: 12
            wrapMode: Text.WrapAnywhere
        }
        TextEdit {
            objectName: "serverTestResult"
            Layout.fillWidth: true
            visible: serverModel.result !== ""
            text: serverModel.result
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            color: serverModel.result.startsWith("✓") ? Theme.successText : Theme.red
            font: addressField.font
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            objectName: "serverReset"
            Accessible.onPressAction: if (enabled) clicked()
            flat: true
            text: Tr.t("Reset to default", Tr.revision)
            onClicked: serverModel.resetToDefault()
        }
        Button {
            objectName: "serverTest"
            Accessible.onPressAction: if (enabled) clicked()
            flat: true
            enabled: !serverModel.testing
            text: Tr.t("Test connection", Tr.revision)
            onClicked: dialog.afterAsking(serverModel.testConnection)
        }
        Button {
            objectName: "serverSave"
            Accessible.onPressAction: if (enabled) clicked()
            flat: true
            text: Tr.t("Save", Tr.revision)
            onClicked: dialog.afterAsking(dialog.save)
        }
    }
}
