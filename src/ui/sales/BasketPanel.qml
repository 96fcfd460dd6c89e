pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The basket: header with count, table and customer; the lines; the sums; the adjustments; and
// the two order buttons.
Panel {
    id: panel

    required property SalesModel sales
    required property BasketModel basket
    // True inside the narrow layout's bottom sheet.
    property bool inSheet: false

    signal editCustomer
    signal askAmount(int field)
    signal editNote
    signal openCheckout

    objectName: inSheet ? "sheetBasketPanel" : "basketPanel"
    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 6
            Layout.topMargin: 6
            Layout.preferredHeight: 52
            spacing: 8

            Label {
                text: Tr.t("Basket", Tr.revision)
                color: Theme.textDark
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                Layout.minimumWidth: 40
            }
            Badge {
                objectName: "basketBadge"
                text: panel.basket.itemCount
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "tableChip"
                visible: panel.basket.hasTable
                Layout.preferredHeight: 34
                Layout.maximumWidth: 150
                Layout.preferredWidth: chipRow.implicitWidth + 12
                radius: 8
                color: Theme.background

                RowLayout {
                    id: chipRow
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    spacing: 4

                    MaterialIcon {
                        name: "table_restaurant"
                        size: 18
                        color: Theme.textMedium
                    }
                    Label {
                        objectName: "tableChipText"
                        Layout.fillWidth: true
                        text: panel.basket.tableText
                        textFormat: Text.PlainText
                        color: Theme.textDark
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    AbstractButton {
                        objectName: "tableChipDelete"
                        Layout.preferredWidth: 32
                        Layout.fillHeight: true
                        onClicked: panel.basket.clearTable()
                        Accessible.name: Tr.t("Remove", Tr.revision) + ": " + panel.basket.tableText
                        Accessible.onPressAction: clicked()
                        contentItem: MaterialIcon {
                            name: "cancel"
                            size: 18
                            color: Theme.grey
                        }
                    }
                }
            }
            ToolButton {
                objectName: "customerButton"
                implicitWidth: 48
                implicitHeight: 48
                ToolTip.visible: hovered
                ToolTip.text: Tr.t("Customer", Tr.revision)
                onClicked: panel.editCustomer()
                Accessible.name: Tr.t("Customer", Tr.revision)
                Accessible.onPressAction: clicked()
                contentItem: MaterialIcon {
                    objectName: "customerIcon"
                    name: "person_add"
                    color: panel.basket.customerActive ? Config.brand.primaryColor : Theme.grey
                }
            }
        }

        Label {
            objectName: "customerLine"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 6
            visible: text !== ""
            text: panel.basket.customerLine
            textFormat: Text.PlainText
            // Set, so that it mirrors: Latin names sit at the start edge in Farsi and Arabic too.
            horizontalAlignment: Text.AlignLeft
            color: Theme.grey
            font.pixelSize: 12
            elide: Text.ElideRight
        }

        Label {
            objectName: "basketNote"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 6
            visible: text !== ""
            text: panel.basket.noteLine
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: Theme.blueGrey
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Divider {}

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            EmptyState {
                objectName: "basketEmpty"
                anchors.fill: parent
                visible: panel.basket.isEmpty
                iconName: "shopping_cart"
                message: Tr.t("Empty basket", Tr.revision)
            }
            ListView {
                objectName: "basketLines"
                anchors.fill: parent
                visible: !panel.basket.isEmpty
                model: panel.basket.lines
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                delegate: BasketLine {
                    basket: panel.basket
                    width: ListView.view.width
                }
            }
        }

        Divider {}

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 4
            spacing: 2

            Repeater {
                objectName: "sumRows"
                model: panel.basket.sumRows

                delegate: RowLayout {
                    required property var modelData
                    required property int index

                    objectName: "sumRow" + index
                    Layout.fillWidth: true

                    Label {
                        Layout.fillWidth: true
                        text: parent.modelData.label
                        color: Theme.grey
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                    Label {
                        text: parent.modelData.amount
                        color: Theme.grey
                        font.pixelSize: 13
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true

                Label {
                    Layout.fillWidth: true
                    text: Tr.t("Total", Tr.revision)
                    color: Theme.textDark
                    font.pixelSize: 18
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "basketTotal"
                    text: panel.basket.totalText
                    color: Theme.red
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                }
            }
        }

        // Under the sums, so it keeps its place above the order buttons when sums rows come and go.
        Adjustments {
            objectName: "adjustments"
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            Layout.topMargin: 4
            onExtra: panel.askAmount(BasketModel.Extra)
            onDiscount: panel.askAmount(BasketModel.Discount)
            onTips: panel.askAmount(BasketModel.Tips)
            onNote: panel.editNote()
            // A whole basket is too much to lose to a stray tap: asked first.
            onClear: if (!panel.basket.isEmpty) clearDialog.open()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 10
            Layout.topMargin: 6
            spacing: 8

            ActionButton {
                objectName: "orderButton"
                Layout.preferredWidth: 1
                label: Tr.t("Order", Tr.revision)
                color: Theme.primary
                enabled: panel.sales.canOrder
                onTapped: panel.sales.placeUnpaid()
            }
            ActionButton {
                objectName: "orderPayButton"
                Layout.preferredWidth: 2
                label: Tr.t("Order and Pay", Tr.revision)
                color: Theme.green
                enabled: panel.sales.canOrder
                onTapped: panel.openCheckout()
            }
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: Theme.divider
    }

    ConfirmDialog {
        id: clearDialog
        objectName: "clearBasketDialog"
        cancelName: "clearBasketCancel"
        confirmName: "clearBasketConfirm"
        maxWidth: 380
        title: Tr.t("Clear the basket?", Tr.revision)
        text: Tr.t("Every line of the basket is removed.", Tr.revision)
        confirmText: Tr.t("Clear Basket", Tr.revision)
        destructive: true
        onConfirmPressed: panel.basket.clear()
    }
}
