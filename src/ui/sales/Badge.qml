import QtQuick
import QtQuick.Controls.Material

// A count on a red rounded label.
Rectangle {
    id: badge

    property string text

    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 12)
    implicitHeight: 22
    radius: height / 2
    color: "#E53935"

    Label {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: "white"
        font.pixelSize: 12
        font.bold: true
    }
}
