pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Olvento

// "Payment Amount": the note keys, "Exact", the ways of dividing the bill and "C". The keys work for
// every method; the cash they add only matters for cash.
Panel {
    id: panel

    required property CheckoutModel checkout

    // The keys that ask the operator first: the page owns their dialogs.
    signal sharesAsked
    signal itemSplitAsked

    objectName: "amountPanel"
    implicitHeight: amountColumn.implicitHeight + 2 * padding

    Column {
        id: amountColumn
        width: parent.width
        spacing: 12

        Label {
            text: Tr.t("Payment Amount", Tr.revision)
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.textDark
        }
        Flow {
            width: parent.width
            spacing: 8

            Repeater {
                model: [5, 10, 15, 20, 50]

                CheckoutAmountKey {
                    required property int modelData
                    objectName: "cash" + modelData
                    label: "£" + modelData
                    onClicked: panel.checkout.addCash(modelData)
                }
            }
            CheckoutAmountKey {
                objectName: "exactKey"
                label: Tr.t("Exact", Tr.revision)
                fill: Config.brand.primaryColor
                onClicked: panel.checkout.exact()
            }
            CheckoutAmountKey {
                objectName: "divide2Key"
                label: Tr.t("Divide / 2", Tr.revision)
                fill: Theme.green
                // Once a share was taken the bill stays divided as it is.
                enabled: !panel.checkout.sharesLocked
                onClicked: panel.checkout.divide(2)
            }
            CheckoutAmountKey {
                objectName: "divideNKey"
                label: Tr.t("Divide / N", Tr.revision)
                fill: Theme.red
                enabled: !panel.checkout.sharesLocked
                onClicked: panel.sharesAsked()
            }
            CheckoutAmountKey {
                objectName: "splitByItemKey"
                // Wider than the others: its words do not fit a number key.
                width: Math.max(120, contentItem.implicitWidth + 28)
                label: Tr.t("Split by item", Tr.revision)
                fill: Theme.teal
                enabled: panel.checkout.canSplitByItem
                onClicked: panel.itemSplitAsked()
            }
            CheckoutAmountKey {
                objectName: "clearKey"
                label: "C"
                onClicked: panel.checkout.clearAmounts()
            }
        }
    }
}
