pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Olvento

// What is being paid for: the basket's lines, its sums and total, the share due, and the cash with
// its change.
Panel {
    id: panel

    required property CheckoutModel checkout

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }

    objectName: "itemsPanel"
    implicitHeight: itemsColumn.implicitHeight + 2 * padding

    ColumnLayout {
        id: itemsColumn
        width: parent.width
        spacing: 8

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("Items", Tr.revision)
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.textDark
        }
        Divider {}
        Repeater {
            model: panel.checkout.lines

            CheckoutRow {
                required property var modelData
                required property int index
                objectName: "checkoutLine" + index
                Layout.fillWidth: true
                prefix: modelData.qty
                label: modelData.name
                value: modelData.amount
            }
        }
        Divider {}
        Repeater {
            model: panel.checkout.sumRows

            CheckoutRow {
                required property var modelData
                required property int index
                objectName: "checkoutSum" + index
                Layout.fillWidth: true
                label: modelData.label
                value: modelData.amount
            }
        }
        CheckoutRow {
            objectName: "totalRow"
            Layout.fillWidth: true
            big: true
            label: Tr.t("Total", Tr.revision)
            value: panel.checkout.totalText
        }
        CheckoutRow {
            objectName: "perPersonRow"
            visible: panel.checkout.parts > 1 && !panel.checkout.splitting
            Layout.fillWidth: true
            label: panel.checkout.perPersonLabel
            value: panel.checkout.dueText
        }
        // A divided bill being collected: the shares taken, then the one due now.
        Repeater {
            model: panel.checkout.collectedShares

            CheckoutRow {
                required property var modelData
                required property int index
                objectName: "collectedShare" + index
                Layout.fillWidth: true
                label: modelData.label
                value: modelData.amount
            }
        }
        CheckoutRow {
            objectName: "shareRow"
            visible: panel.checkout.shareText !== ""
            Layout.fillWidth: true
            label: panel.checkout.shareText
            value: panel.checkout.dueText
        }
        CheckoutRow {
            objectName: "cashRow"
            visible: panel.checkout.method === CheckoutModel.Cash
            Layout.fillWidth: true
            label: "Cash"
            value: panel.checkout.cashText
        }
        CheckoutRow {
            objectName: "changeRow"
            visible: panel.checkout.method === CheckoutModel.Cash
            Layout.fillWidth: true
            label: Tr.t("Change", Tr.revision)
            value: panel.checkout.changeText
        }
    }
}
