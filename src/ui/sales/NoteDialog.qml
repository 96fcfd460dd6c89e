import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The basket note. "Save" answers with the text exactly as typed; closing it any other way answers
// nothing.
Dialog {
    id: dialog

    property string startText
    property var resultHandler: null

    objectName: "noteDialog"
    title: Tr.t("Add Note", Tr.revision)
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 460) - 24)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: area.forceActiveFocus()
    onClosed: destroy()

    TextArea {
        id: area

        objectName: "noteField"
        width: parent.width
        text: dialog.startText
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        Accessible.name: dialog.title
        // Three lines high.
        implicitHeight: Math.max(contentHeight, 3 * font.pixelSize * 1.45) + topPadding + bottomPadding
        padding: 12

        background: Rectangle {
            radius: 10
            color: "white"
            border.width: area.activeFocus ? 2 : 1
            border.color: area.activeFocus ? area.Material.primary : Theme.fieldBorder
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "noteSave"
            Accessible.onPressAction: clicked()
            highlighted: true
            text: Tr.t("Save", Tr.revision)
            onClicked: {
                const callback = dialog.resultHandler
                const text = area.text
                dialog.resultHandler = null
                dialog.close()
                if (callback)
                    callback(text)
            }
        }
    }
}
