import QtQuick
import QtQuick.Controls.Material
import Olvento

// A tile of the management grid: tinted icon over a bold title; the whole tile is tappable.
ItemDelegate {
    id: tile

    property string iconName
    property string title

    signal tapped

    // Reached with Tab like every other control of the page.
    focusPolicy: Qt.StrongFocus
    onClicked: tapped()
    Accessible.name: title
    Accessible.onPressAction: if (tile.enabled) tile.clicked()
    padding: 12

    background: Rectangle {
        radius: 12
        color: tile.pressed ? Theme.mutedFill : "white"
        border.color: Theme.divider
        border.width: 1
    }

    contentItem: Column {
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            radius: 14
            color: Qt.rgba(tile.Material.primary.r, tile.Material.primary.g, tile.Material.primary.b, 0.10)

            MaterialIcon {
                anchors.centerIn: parent
                name: tile.iconName
                size: 28
                color: tile.Material.primary
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.title
            color: Theme.textDark
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
