import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One of the server's orders as the queue compares it with an unconfirmed one: number, time and
// total on the first line, service and customer under them. Its properties are the roles of the
// server orders list, so it serves as that list's delegate.
ColumnLayout {
    id: row

    required property string number
    required property string timeText
    required property string totalText
    required property string detail

    spacing: 2

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Label {
            text: "#" + row.number
            font.pixelSize: 15
            font.bold: true
            color: Theme.textDark
        }
        Label {
            Layout.fillWidth: true
            text: row.timeText
            color: Theme.grey
            font.pixelSize: 13
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            text: "\u200E" + row.totalText + "\u200E"
            font.pixelSize: 15
            font.bold: true
            color: Theme.textDark
        }
    }
    Label {
        Layout.fillWidth: true
        text: row.detail
        color: Theme.textMedium
        font.pixelSize: 13
        elide: Text.ElideRight
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
    }
}
