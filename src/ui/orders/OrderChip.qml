import QtQuick
import QtQuick.Controls.Material
import Olvento

// A small pill naming an order's source, service or status: the text in its colour, semi-bold, on
// a 12 % tint of the same colour. Given less room than its text needs, the text is cut short.
Rectangle {
    id: chip

    property string text
    property color tint: Theme.grey

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 10
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Label {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 16)
        text: chip.text
        textFormat: Text.PlainText
        color: chip.tint
        font.pixelSize: 12
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
