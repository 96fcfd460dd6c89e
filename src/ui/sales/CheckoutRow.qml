import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

// One row of the checkout's items panel: label at the start, value at the end. A big row has a
// large bold label and a large bold red value.
RowLayout {
    id: row

    property string prefix
    property string label
    property string value
    property bool big: false

    spacing: 12

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        // The quantity prefix is bold; names are shown as they are, not as markup.
        text: (row.prefix !== "" ? "<b>" + escaped(row.prefix) + "</b>" : "") + escaped(row.label)
        color: "#263238"
        font.pixelSize: row.big ? 20 : 15
        font.bold: row.big

        function escaped(text) {
            return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        }
    }
    Label {
        objectName: row.objectName !== "" ? row.objectName + "Value" : ""
        text: row.value
        color: row.big ? "#E53935" : "#263238"
        font.pixelSize: row.big ? 20 : 15
        font.bold: true
    }
}
