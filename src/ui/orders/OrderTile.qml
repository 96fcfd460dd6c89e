import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One order in the narrow list: "#number  ·  customer" over its source, service and status chips,
// the total at the end. A tap opens the order.
AbstractButton {
    id: tile

    required property int index
    required property string orderId
    required property string title
    required property string source
    required property string serviceText
    required property string statusText
    required property color statusColor
    required property string totalText
    // A divider line under the row (all rows but the last).
    property bool divider: true

    objectName: "orderTile_" + orderId
    text: title
    // A screen reader says the title, then the chips and the total.
    Accessible.name: title
    Accessible.description: [source, serviceText, statusText, totalText].join(", ")
    Accessible.onPressAction: tile.clicked()
    implicitHeight: content.implicitHeight + 24
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        color: tile.pressed ? Theme.mutedFill : (tile.hovered ? Theme.headingFill : "transparent")

        Rectangle {
            visible: tile.divider
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    contentItem: Item {
        RowLayout {
            id: content

            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6

                Label {
                    Layout.fillWidth: true
                    text: tile.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.textDark
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6

                    OrderChip { text: tile.source; tint: Theme.indigo }
                    OrderChip { text: tile.serviceText; tint: Theme.blueGrey }
                    OrderChip { objectName: "tileStatus_" + tile.orderId; text: tile.statusText; tint: tile.statusColor }
                }
            }
            Label {
                text: tile.totalText
                color: Theme.red
                font.pixelSize: 15
                font.bold: true
            }
        }
    }
}
