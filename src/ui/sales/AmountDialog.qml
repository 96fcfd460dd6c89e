import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// Asks for one amount. "Save" answers with the number typed (0 when it is not a number), "Remove"
// with 0; closing it any other way answers nothing.
Dialog {
    id: dialog

    property string startText
    property string suffix: "£"
    // Reads the field's text as a number.
    property var parse: null
    // Called with the number chosen.
    property var resultHandler: null

    function answer(value) {
        const callback = resultHandler
        resultHandler = null
        close()
        if (callback)
            callback(value)
    }

    objectName: "amountDialog"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(360, (parent ? parent.width : 400) - 24)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: field.forceActiveFocus()
    onClosed: destroy()

    TextField {
        id: field

        objectName: "amountField"
        width: parent.width
        text: dialog.startText
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        selectByMouse: true
        implicitHeight: 52
        leftPadding: mirrored ? suffixLabel.implicitWidth + 22 : 14
        rightPadding: mirrored ? 14 : suffixLabel.implicitWidth + 22
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 18
        onAccepted: saveButton.clicked()
        Accessible.name: dialog.title

        background: Rectangle {
            radius: 10
            color: "white"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? field.Material.primary : Theme.fieldBorder
        }

        Label {
            id: suffixLabel
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.suffix
            color: Theme.grey
            font.pixelSize: 16
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "amountRemove"
            flat: true
            text: Tr.t("Remove", Tr.revision)
            onClicked: dialog.answer(0)
            Accessible.onPressAction: clicked()
        }
        Button {
            id: saveButton
            objectName: "amountSave"
            highlighted: true
            text: Tr.t("Save", Tr.revision)
            onClicked: dialog.answer(dialog.parse ? dialog.parse(field.text) : Number(field.text) || 0)
            Accessible.onPressAction: saveButton.clicked()
        }
    }
}
