import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// A question before something that leaves orders or payments behind: the title, what it means, and
// two answers. The buttons are named after the dialog: "<objectName>Cancel" and "<objectName>Confirm".
// `confirmed` is sent once the dialog has closed, so what it starts (a page, another dialog) is not
// covered by it.
Dialog {
    id: question

    property string message
    property string cancelText: Tr.t("Stay", Tr.revision)
    property string confirmText
    // The confirming answer gives something up: shown in red.
    property bool destructive: false
    property bool answered: false

    signal confirmed

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, parent ? parent.width - 24 : 460)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: answered = false
    onClosed: {
        if (answered)
            confirmed()
    }

    Label {
        objectName: question.objectName + "Text"
        width: parent.width
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        text: question.message
        font.pixelSize: 15
        color: Theme.textDark
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            objectName: question.objectName + "Cancel"
            flat: true
            text: question.cancelText
            Accessible.onPressAction: clicked()
            onClicked: question.close()
        }
        Button {
            objectName: question.objectName + "Confirm"
            flat: true
            text: question.confirmText
            // Like the other answer (the button box's accent), unless it gives something up.
            Material.foreground: question.destructive ? Theme.red : Material.accent
            Accessible.onPressAction: clicked()
            onClicked: {
                question.answered = true
                question.close()
            }
        }
    }
}
