import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The "Orders" tab: the filter bar over the loaded orders, as a table from 1000 wide and as rows
// below, and the order viewer that opens from either. The filters live as long as the shell.
// (No bound components here: the window creates the viewer in its own context.)
Item {
    id: page

    readonly property bool tableLayout: ordersModel.showsTable(width)

    // Opens the viewer on the order of a row as it is now; the viewer keeps that order.
    function openOrder(row) {
        const order = ordersModel.orders.order(row)
        if (order === undefined)
            return null
        return ApplicationWindow.window.showSidePanel(orderViewer, { order: order }, 0.38, null)
    }

    objectName: "ordersPage"

    OrdersModel {
        id: ordersModel

        objectName: "ordersModel"
        session: Session
        commands: App
        revision: Tr.revision
    }

    Component {
        id: orderViewer
        OrderViewer {}
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6

        Panel {
            objectName: "ordersFilterBar"
            Layout.fillWidth: true
            Layout.preferredHeight: filters.implicitHeight + 2 * padding
            padding: 8

            Flow {
                id: filters

                width: parent.width
                spacing: 6

                Repeater {
                    model: ordersModel.sourceChips

                    delegate: OrderFilterChip {
                        required property var modelData

                        objectName: "sourceChip_" + modelData.value
                        text: modelData.label
                        checked: modelData.value === ordersModel.sourceFilter
                        onClicked: ordersModel.selectSource(modelData.value)
                    }
                }

                // With the flow's spacing on both sides: a gap of 12.
                Item { width: 0; height: 36 }

                Repeater {
                    model: ordersModel.serviceChips

                    delegate: OrderFilterChip {
                        required property int index
                        required property string modelData

                        objectName: "serviceChip" + index
                        text: modelData
                        checked: ordersModel.serviceFilter === index
                        onClicked: ordersModel.toggleService(index)
                    }
                }

                Item { width: 0; height: 36 }

                OrderFilterChip {
                    objectName: "openOnlyChip"
                    // Not translated, like the "No." heading.
                    text: "Open only"
                    checked: ordersModel.openOnly
                    onClicked: ordersModel.openOnly = !ordersModel.openOnly
                }

                ToolButton {
                    objectName: "ordersRefresh"
                    implicitWidth: 36
                    implicitHeight: 36
                    padding: 0
                    text: Tr.t("Refresh", Tr.revision)
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    contentItem: MaterialIcon {
                        name: "refresh"
                        color: Theme.textDark
                    }
                    onClicked: ordersModel.refresh()
                }
            }
        }

        Panel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 0

            EmptyState {
                objectName: "ordersEmpty"
                anchors.fill: parent
                visible: ordersModel.orders.count === 0
                iconName: "receipt"
                message: Tr.t("No items yet", Tr.revision)
            }

            OrdersTable {
                anchors.fill: parent
                visible: page.tableLayout && ordersModel.orders.count > 0
                active: page.tableLayout
                orders: ordersModel.orders
                onOpen: row => page.openOrder(row)
            }

            ListView {
                id: tiles

                objectName: "orderTiles"
                anchors.fill: parent
                visible: !page.tableLayout && ordersModel.orders.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Only the layout in use holds rows (a hidden tab keeps them and its scroll position).
                model: page.tableLayout ? null : ordersModel.orders
                ScrollBar.vertical: ScrollBar {}

                delegate: OrderTile {
                    width: tiles.width
                    divider: index < tiles.count - 1
                    onClicked: page.openOrder(index)
                }
            }
        }
    }
}
