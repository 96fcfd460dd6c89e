import QtQuick
import QtQuick.Controls.Material
import Olvento

// A coloured dot with a small grey label.
Row {
    property color color
    property string label

    spacing: 6

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 9
        height: 9
        radius: 4.5
        color: parent.color
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        // A dot made transparent to keep its room says nothing either.
        Accessible.ignored: parent.opacity === 0
        text: parent.label
        color: Theme.grey
        font.pixelSize: 12
    }
}
