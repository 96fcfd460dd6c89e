import QtQuick
import QtQuick.Controls.Material
import Olvento

// The placeholder of an empty list: a large light-grey icon over a grey message.
Item {
    property string iconName
    property string message

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        spacing: 12

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: parent.parent.iconName
            size: 64
            color: Theme.faintIcon
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: parent.parent.message
            color: Theme.grey
            font.pixelSize: 15
        }
    }
}
