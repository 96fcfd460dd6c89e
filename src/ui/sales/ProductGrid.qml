pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Olvento

// The products to choose from: tiles at most 170 wide, 8 apart, 1.45 times as wide as high.
Item {
    id: root

    required property SalesModel sales

    signal tap(string productId)

    objectName: "productGrid"

    EmptyState {
        objectName: "productsEmpty"
        anchors.fill: parent
        visible: root.sales.products.count === 0
        iconName: "fastfood"
        message: root.sales.query !== "" ? Tr.t("No results", Tr.revision) : Tr.t("No items yet", Tr.revision)
    }

    Panel {
        anchors.fill: parent
        visible: root.sales.products.count > 0
        padding: 4

        GridView {
            id: grid

            readonly property int columns: root.sales.columnsFor(width)

            objectName: "productGridView"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.sales.products
            cellWidth: width / columns
            cellHeight: (cellWidth - 8) / 1.45 + 8
            // Tiles further down are made shortly before they scroll in.
            cacheBuffer: 200

            delegate: Item {
                id: cell

                required property string productId
                required property string name
                required property string priceText
                required property bool hasOptions

                width: grid.cellWidth
                height: grid.cellHeight

                AbstractButton {
                    id: tile

                    objectName: "product_" + cell.productId
                    anchors.fill: parent
                    anchors.margins: 4
                    onClicked: root.tap(cell.productId)
                    Accessible.name: cell.name
                    Accessible.description: cell.priceText
                    Accessible.onPressAction: tile.clicked()

                    background: Rectangle {
                        radius: 12
                        color: tile.pressed ? Theme.mutedFill : "white"
                        border.color: Theme.divider
                        border.width: 1
                    }
                    contentItem: Item {
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 16
                            spacing: 6

                            Label {
                                width: parent.width
                                text: cell.name
                                textFormat: Text.PlainText
                                color: Theme.textDark
                                font.weight: Font.DemiBold
                                font.pixelSize: 15
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 4

                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: cell.priceText
                                    color: Theme.grey
                                    font.pixelSize: 13
                                }
                                MaterialIcon {
                                    objectName: "optionsIcon"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: cell.hasOptions
                                    name: "tune"
                                    size: 16
                                    color: Theme.grey
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
