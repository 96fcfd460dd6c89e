import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// "Divide / N": a number of equal shares. Only "Save" (or Enter) hands the number over; anything
// but a whole number above 0 changes nothing.
Dialog {
    id: dialog

    required property CheckoutModel checkout

    function ask() {
        sharesField.text = "3"
        open()
    }

    objectName: "sharesDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(320, parent ? parent.width - 24 : 320)
    modal: true
    title: Tr.t("Divide / N", Tr.revision)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        sharesField.forceActiveFocus()
        sharesField.selectAll()
    }

    TextField {
        id: sharesField
        objectName: "sharesField"
        width: parent.width
        implicitHeight: 52
        leftPadding: 14
        rightPadding: 14
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        inputMethodHints: Qt.ImhDigitsOnly
        selectByMouse: true
        onAccepted: sharesSave.clicked()
        Accessible.name: Tr.t("Divide / N", Tr.revision)
        background: Rectangle {
            radius: 10
            color: "white"
            border.width: sharesField.activeFocus ? 2 : 1
            border.color: sharesField.activeFocus ? Theme.primary : Theme.fieldBorder
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            id: sharesSave
            objectName: "sharesSave"
            Accessible.onPressAction: clicked()
            flat: true
            text: Tr.t("Save", Tr.revision)
            onClicked: {
                dialog.checkout.divideByText(sharesField.text)
                dialog.close()
            }
        }
    }
}
