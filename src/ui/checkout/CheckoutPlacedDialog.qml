import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// The order is stored: its number, and the change to hand back. Closing this closes the checkout
// too.
Dialog {
    id: dialog

    required property CheckoutModel checkout
    property string number
    property double change: 0
    property string changeText
    // The server could not be reached: the order waits in the journal under `number`.
    property bool queued: false

    function show(orderNumber, changeAmount, changeLabel, isQueued) {
        number = orderNumber
        change = changeAmount
        changeText = changeLabel
        queued = isQueued === true
        open()
    }

    objectName: "placedDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(380, parent ? parent.width - 24 : 380)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Gone at once, and the checkout with it: the next tap belongs to the next sale.
    exit: null
    onClosed: ApplicationWindow.window.popPageNow("placed")
    // Enter closes it, as the Close button would.
    onOpened: placedClose.forceActiveFocus()

    header: Column {
        topPadding: 24
        spacing: 8

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: dialog.queued ? "schedule_send" : dialog.checkout.placedUnpaid ? "link" : "check_circle"
            size: 64
            color: dialog.queued || dialog.checkout.placedUnpaid ? Theme.orange : Theme.green
        }
        Label {
            objectName: "placedTitle"
            width: dialog.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            leftPadding: 16
            rightPadding: 16
            text: dialog.queued
                  ? Tr.t("Order %1 waits: it will be sent when the server can be reached.", Tr.revision).arg(dialog.number)
                  : dialog.checkout.placedUnpaid
                    ? Tr.t("Order placed #%1 — unpaid, payment link pending", Tr.revision).arg(dialog.number)
                    : Tr.t("Order placed", Tr.revision) + " #" + dialog.number
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.textDark
        }
    }

    Label {
        objectName: "placedChange"
        visible: dialog.change > 0
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        // Kept left to right, so "£1.50" does not turn into "1.50£" in Farsi and Arabic.
        text: Tr.t("Change", Tr.revision) + ": \u200E" + dialog.changeText + "\u200E"
        font.pixelSize: 24
        font.bold: true
        color: Theme.textDark
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            id: placedClose
            objectName: "placedClose"
            Accessible.onPressAction: clicked()
            flat: true
            text: Tr.t("Close", Tr.revision)
            onClicked: dialog.close()
            Keys.onReturnPressed: dialog.close()
            Keys.onEnterPressed: dialog.close()
        }
    }
}
