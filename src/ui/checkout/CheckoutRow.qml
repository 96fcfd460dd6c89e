import QtQuick
import QtQuick.Controls.Material
import Olvento

// One row of the checkout's items panel: label at the start, value at the end. A big row has a
// large bold label and a large bold red value.
Item {
    id: row

    property string prefix
    property string label
    property string value
    property bool big: false

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    Label {
        id: labelText
        anchors.left: parent.left
        anchors.right: valueText.left
        anchors.rightMargin: 12
        anchors.top: parent.top
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        // The quantity prefix is bold; names are shown as they are, not as markup.
        text: (row.prefix !== "" ? "<b>" + row.escaped(row.prefix) + "</b>" : "") + row.escaped(row.label)
        color: Theme.textDark
        font.pixelSize: row.big ? 20 : 15
        font.bold: row.big
    }
    Label {
        id: valueText
        objectName: row.objectName !== "" ? row.objectName + "Value" : ""
        anchors.right: parent.right
        anchors.top: parent.top
        text: row.value
        color: row.big ? Theme.red : Theme.textDark
        font.pixelSize: row.big ? 20 : 15
        font.bold: true
    }
}
