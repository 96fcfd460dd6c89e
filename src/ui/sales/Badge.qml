import QtQuick
import QtQuick.Controls.Material
import Olvento

// A count on a red rounded label.
Rectangle {
    id: badge

    property string text

    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 12)
    implicitHeight: 22
    radius: height / 2
    color: Theme.red

    Label {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: "white"
        font.pixelSize: 12
        font.bold: true
    }
}
