pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The tab bar: four equal cells from the start edge, the selected one tinted, counts as red badges.
Rectangle {
    id: bar

    required property ShellModel model
    required property ShellTab shellTab

    // A count as a red pill.
    component TabBadge: Rectangle {
        property int count

        implicitWidth: badgeText.implicitWidth + 14
        implicitHeight: badgeText.implicitHeight + 4
        width: implicitWidth
        height: implicitHeight
        radius: 10
        color: Theme.red

        Label {
            id: badgeText
            anchors.centerIn: parent
            text: parent.count
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }

    objectName: "shellTabs"
    implicitHeight: 62
    color: "white"

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.divider
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 1
        spacing: 0

        Repeater {
            model: ["restaurant_menu", "receipt_long", "table_restaurant", "dashboard_customize"]

            delegate: AbstractButton {
                id: cell

                required property int index
                required property string modelData
                readonly property bool selected: bar.shellTab.index === index
                readonly property int badge: index === 1 ? bar.model.ordersBadge
                                           : index === 2 ? bar.model.tablesBadge : 0
                // Too narrow for icon, label and count side by side (a phone held upright).
                readonly property bool compact: width < 150

                objectName: "tab" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                onClicked: bar.shellTab.index = index
                Accessible.name: Tr.revision >= 0 ? bar.model.tabLabel(cell.index) : ""
                Accessible.checkable: true
                Accessible.checked: cell.selected
                Accessible.onPressAction: cell.clicked()

                background: Rectangle {
                    color: cell.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                                         : (cell.pressed ? Theme.mutedFill : "transparent")
                    Rectangle {
                        width: parent.width
                        height: 3
                        color: cell.selected ? Theme.primary : "transparent"
                    }
                }

                contentItem: Item {
                    RowLayout {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, cell.width - 8)
                        spacing: 0

                        MaterialIcon {
                            name: cell.modelData
                            color: cell.selected ? Theme.primary : Theme.grey

                            // In a narrow cell the count sits on the icon's corner, so the label
                            // keeps the room it needs.
                            TabBadge {
                                objectName: cell.compact ? "badge" + cell.index : ""
                                visible: cell.compact && cell.badge > 0
                                count: cell.badge
                                anchors.top: parent.top
                                anchors.topMargin: -8
                                anchors.left: parent.left
                                anchors.leftMargin: parent.width - 8
                            }
                        }
                        Label {
                            Layout.leftMargin: 8
                            Layout.fillWidth: true
                            text: Tr.revision >= 0 ? bar.model.tabLabel(cell.index) : ""
                            font.weight: Font.Bold
                            color: cell.selected ? Theme.primary : Theme.textDark
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        TabBadge {
                            objectName: cell.compact ? "" : "badge" + cell.index
                            visible: !cell.compact && cell.badge > 0
                            count: cell.badge
                            Layout.leftMargin: 6
                        }
                    }
                }
            }
        }
    }
}
