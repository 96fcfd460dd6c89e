import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One line of a settings panel: an icon, a title over a grey subtitle, and an optional action at the
// end.
RowLayout {
    id: line

    property string iconName
    property string title
    property string subtitle
    property string titleObjectName
    property string subtitleObjectName
    default property alias trailing: end.data

    spacing: 12

    MaterialIcon {
        Layout.alignment: Qt.AlignVCenter
        name: line.iconName
        color: Theme.grey
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2

        Label {
            objectName: line.titleObjectName
            Layout.fillWidth: true
            text: line.title
            textFormat: Text.PlainText
            color: Theme.textDark
            font.pixelSize: 15
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }
        Label {
            objectName: line.subtitleObjectName
            Layout.fillWidth: true
            visible: text !== ""
            text: line.subtitle
            textFormat: Text.PlainText
            color: Theme.grey
            font.pixelSize: 13
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }
    Item {
        id: end
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        visible: children.length > 0
    }
}
