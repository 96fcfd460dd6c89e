pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One input of the record editor, drawn for its field's type: a switch, a drop-down, or a text
// field (numeric, telephone or e-mail keyboard, "£ " before money, three lines for multiline, a
// calendar or clock icon for dates and times). What the operator gives goes to the editor.
Column {
    id: input

    required property int index
    required property var modelData
    property RecordEditor editor

    readonly property int kind: modelData.input
    readonly property string caption: Tr.t(modelData.label, Tr.revision)

    spacing: 6

    Label {
        visible: input.kind !== RecordEditor.Toggle
        // The full width, so the caption sits at the start edge on either side.
        width: input.width
        horizontalAlignment: Text.AlignLeft
        text: input.caption
        color: Theme.textMedium
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    SwitchDelegate {
        visible: input.kind === RecordEditor.Toggle
        objectName: visible ? "editorField" + input.index : ""
        width: input.width
        padding: 0
        focusPolicy: Qt.StrongFocus
        text: input.caption
        checked: input.modelData.on
        Accessible.name: input.caption
        Accessible.onPressAction: {
            toggle()
            toggled()
        }
        onToggled: if (input.editor) input.editor.setOn(input.index, checked)
    }

    ComboBox {
        visible: input.kind === RecordEditor.Select
        objectName: visible ? "editorField" + input.index : ""
        width: input.width
        model: input.modelData.options
        currentIndex: input.modelData.optionIndex
        Accessible.name: input.caption
        Accessible.onPressAction: popup.open()
        onActivated: index => { if (input.editor) input.editor.choose(input.index, index) }
        // The style draws the chosen text in a read-only text field, which a screen reader reaches
        // too: it carries the same name as the box.
        Component.onCompleted: contentItem.Accessible.name = Qt.binding(() => input.caption)
    }

    TextField {
        id: line

        visible: input.kind !== RecordEditor.Toggle && input.kind !== RecordEditor.Select
                 && input.kind !== RecordEditor.Multiline
        objectName: visible ? "editorField" + input.index : ""
        width: input.width
        text: input.modelData.text
        inputMethodHints: input.modelData.hints
        selectByMouse: true
        Accessible.name: input.caption
        // The prefix sits at the start and the icon at the end, which swap sides right to left.
        readonly property real startSpace: 12 + prefix.width
        readonly property real endSpace: 12 + (trailing.visible ? 32 : 0)
        leftPadding: mirrored ? endSpace : startSpace
        rightPadding: mirrored ? startSpace : endSpace
        onTextEdited: if (input.editor) input.editor.setText(input.index, text)

        Label {
            id: prefix
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            // Not twice: a value taken from a cell ("£8.50") carries its sign already.
            readonly property bool shown: text !== "" && !String(input.modelData.text).trim().startsWith(text.trim())
            visible: shown
            width: shown ? implicitWidth : 0
            text: input.modelData.prefix
            color: Theme.grey
        }
        MaterialIcon {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: name !== ""
            name: input.modelData.trailingIcon
            size: 20
            color: Theme.grey
        }
    }

    TextArea {
        visible: input.kind === RecordEditor.Multiline
        objectName: visible ? "editorField" + input.index : ""
        width: input.width
        height: Math.max(implicitHeight, font.pixelSize * 1.4 * input.modelData.lines + topPadding + bottomPadding)
        text: input.modelData.text
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        inputMethodHints: input.modelData.hints
        Accessible.name: input.caption
        onTextChanged: if (input.editor && activeFocus) input.editor.setText(input.index, text)
    }
}
