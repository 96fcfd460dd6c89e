pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Olvento

// "Payment Method": cash, card or a payment link, how a card will be taken, and the card payment
// under way or already taken.
Panel {
    id: panel

    required property CheckoutModel checkout

    objectName: "methodPanel"
    implicitHeight: methodColumn.implicitHeight + 2 * padding

    ColumnLayout {
        id: methodColumn
        width: parent.width
        spacing: 12

        Label {
            text: Tr.t("Payment Method", Tr.revision)
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.textDark
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: [
                    { value: CheckoutModel.Cash, label: "Cash", icon: "payments", name: "methodCash" },
                    { value: CheckoutModel.Card, label: "Card", icon: "credit_card", name: "methodCard" },
                    { value: CheckoutModel.Link, label: "Pay by link", icon: "sms", name: "methodLink" }
                ]

                CheckoutMethodButton {
                    required property var modelData
                    objectName: modelData.name
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumHeight: 64
                    iconName: modelData.icon
                    label: Tr.t(modelData.label, Tr.revision)
                    chosen: panel.checkout.method === modelData.value
                    chosenColor: Config.brand.primaryColor
                    // A card payment already taken keeps the method on card.
                    enabled: !panel.checkout.cardApproved
                    onClicked: panel.checkout.method = modelData.value
                }
            }
        }
        StatusDot {
            objectName: "agentStatus"
            // Keeps its line under the other methods, so the amount keys below stay put.
            opacity: panel.checkout.method === CheckoutModel.Card ? 1 : 0
            color: panel.checkout.agentColor
            label: panel.checkout.agentLine
        }
        // The card terminal has the payment: the operator sees it waits and can call it off.
        Rectangle {
            objectName: "terminalWaiting"
            visible: panel.checkout.waitingForTerminal
            Layout.fillWidth: true
            implicitHeight: waitingRow.implicitHeight + 20
            radius: 10
            color: Theme.mutedFill
            border.color: Theme.orange

            RowLayout {
                id: waitingRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8

                BusyIndicator {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    running: panel.checkout.waitingForTerminal
                }
                Label {
                    objectName: "terminalWaitingText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: panel.checkout.waitingText
                    color: Theme.textDark
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                ActionButton {
                    objectName: "cancelPaymentButton"
                    expand: false
                    buttonHeight: 44
                    color: Theme.red
                    iconName: "close"
                    label: Tr.t("Cancel payment", Tr.revision)
                    onTapped: panel.checkout.cancelPayment()
                }
            }
        }
        Rectangle {
            objectName: "cardApprovedNote"
            visible: panel.checkout.cardApproved
            Layout.fillWidth: true
            implicitHeight: approvedRow.implicitHeight + 20
            radius: 10
            color: Theme.successFill
            border.color: Theme.green

            RowLayout {
                id: approvedRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8

                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    name: "check_circle"
                    color: Theme.successText
                    size: 22
                }
                Label {
                    objectName: "cardApprovedText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: panel.checkout.cardApprovedText
                    color: Theme.successTextStrong
                    font.pixelSize: 14
                }
            }
        }
    }
}
