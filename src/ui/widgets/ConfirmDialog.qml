import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// A question with two answers before something the operator may not mean: the title, what it
// means, a cancelling and a confirming answer. The text and the buttons are named "<objectName>Text",
// "<objectName>Cancel" and "<objectName>Confirm" unless given names of their own. Any way of closing but the confirming
// answer means no; `confirmed` is sent once the dialog has closed, so what it starts (a page,
// another dialog) is not covered by it.
Dialog {
    id: dialog

    property string text
    property string cancelText: Tr.t("Cancel", Tr.revision)
    property string confirmText
    // The confirming answer gives something up: shown in red.
    property bool destructive: false
    property string textName: objectName + "Text"
    property string cancelName: objectName + "Cancel"
    property string confirmName: objectName + "Confirm"
    property real maxWidth: 440
    property color textColor: Material.foreground
    // Set by the confirming answer; read once the dialog has closed.
    property bool answered: false

    signal confirmed
    // Sent at the tap of the confirming answer, before the dialog has closed: for what must not
    // wait for its closing.
    signal confirmPressed

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(maxWidth, parent ? parent.width - 24 : maxWidth)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: answered = false
    onClosed: {
        if (answered)
            confirmed()
    }

    Label {
        objectName: dialog.textName
        width: parent.width
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        text: dialog.text
        font.pixelSize: 15
        color: dialog.textColor
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            objectName: dialog.cancelName
            flat: true
            text: dialog.cancelText
            Accessible.onPressAction: clicked()
            onClicked: dialog.close()
        }
        Button {
            objectName: dialog.confirmName
            flat: true
            text: dialog.confirmText
            // Like the other answer (the button box's accent), unless it gives something up.
            Material.foreground: dialog.destructive ? Theme.red : Material.accent
            Accessible.onPressAction: clicked()
            onClicked: {
                dialog.answered = true
                dialog.confirmPressed()
                dialog.close()
            }
        }
    }
}
