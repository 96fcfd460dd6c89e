import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// Takes the payment for the basket and places the order. Opened with pushPage(component, {}); reads
// the basket itself and closes itself with popPage("placed") once the order is placed (undefined
// when left without one).
PageScaffold {
    id: page

    readonly property bool wide: checkout.isWide(width)

    // The window's operations, reached through the page: the attached ApplicationWindow is only
    // there for items, not for the models and dialogs that call these.
    function showError(message) {
        ApplicationWindow.window.showToast(message, true)
    }

    function showInfo(message) {
        ApplicationWindow.window.showToast(message, false)
    }

    function close(result) {
        ApplicationWindow.window.popPage(result)
    }

    // An amount inside a translated sentence: kept left to right, so "£24.00" does not turn into
    // "24.00£" in Farsi and Arabic.
    function ltr(text) {
        return "\u200E" + text + "\u200E"
    }

    // Back, "Cancel" and the system back action. A card payment that was taken but has no order yet
    // is only dropped after the operator confirms it.
    function leave() {
        if (checkout.leavingCancelsPayment())
            cancelLeaveDialog.open()
        else if (checkout.leavingKeepsShares())
            sharesLeaveDialog.ask()
        else if (checkout.leavingLosesPayment())
            leaveDialog.open()
        else
            page.close(undefined)
    }

    objectName: "checkoutPage"
    title: Tr.t("Checkout", Tr.revision)
    backObjectName: "checkoutBack"
    actions: payBar
    onBackRequested: leave()

    CheckoutModel {
        id: checkout
        objectName: "checkoutModel"
        cart: Basket
        agent: Agent
        commands: App
        onFailed: message => page.showError(message)
        onManualCardRequested: question => manualCardDialog.ask(question)
        onShareCollected: message => page.showInfo(message)
        onPlaced: (number, change, changeText, queued) => placedDialog.show(number, change, changeText, queued)
    }

    Component {
        id: payBar

        RowLayout {
            spacing: 12
            visible: !checkout.finished

            Label {
                objectName: "checkoutTotal"
                Layout.fillWidth: page.compact
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("Total", Tr.revision) + ": " + page.ltr(checkout.totalText)
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                color: Theme.textDark
            }
            Item {
                objectName: "paySpinner"
                visible: checkout.busy
                implicitWidth: 48
                implicitHeight: 48

                BusyIndicator {
                    anchors.centerIn: parent
                    running: checkout.busy
                }
            }
            ActionButton {
                objectName: "payButton"
                visible: !checkout.busy
                expand: false
                buttonHeight: 48
                color: Theme.green
                iconName: "check"
                enabled: checkout.canPay
                label: Tr.t("Pay", Tr.revision)
                onTapped: checkout.pay()
            }
        }
    }

    Loader {
        anchors.fill: parent
        anchors.margins: 8
        // Once the order is placed its basket is empty: no "Total £0.00" with the change of the sale
        // behind the confirmation.
        visible: !checkout.finished
        sourceComponent: page.wide ? twoColumns : oneColumn
    }

    // 900 wide and more: controls and items side by side (3 : 2), each scrolling by itself.
    Component {
        id: twoColumns

        Item {
            id: columns

            // Three shares of the width for the controls, two for the items.
            readonly property real share: (width - 8) / 5

            ScrollView {
                objectName: "checkoutControlsColumn"
                anchors.left: parent.left
                width: columns.share * 3
                height: parent.height
                contentWidth: availableWidth

                Loader {
                    width: parent.width
                    sourceComponent: controls
                }
            }
            ScrollView {
                objectName: "checkoutItemsColumn"
                anchors.right: parent.right
                width: columns.share * 2
                height: parent.height
                contentWidth: availableWidth

                Loader {
                    width: parent.width
                    sourceComponent: itemsPanel
                }
            }
        }
    }

    Component {
        id: oneColumn

        ScrollView {
            contentWidth: availableWidth

            Column {
                width: parent.width
                spacing: 8
                Loader { width: parent.width; sourceComponent: controls }
                Loader { width: parent.width; sourceComponent: itemsPanel }
            }
        }
    }

    Component {
        id: controls

        Column {
            spacing: 8

            Panel {
                objectName: "methodPanel"
                width: parent.width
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
                                { value: 0, label: "Cash", icon: "payments", name: "methodCash" },
                                { value: 1, label: "Card", icon: "credit_card", name: "methodCard" },
                                { value: 2, label: "Pay by link", icon: "sms", name: "methodLink" }
                            ]

                            CheckoutMethodButton {
                                required property var modelData
                                objectName: modelData.name
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.minimumHeight: 64
                                iconName: modelData.icon
                                label: Tr.t(modelData.label, Tr.revision)
                                chosen: checkout.method === modelData.value
                                chosenColor: Config.brand.primaryColor
                                // A card payment already taken keeps the method on card.
                                enabled: !checkout.cardApproved
                                onClicked: checkout.method = modelData.value
                            }
                        }
                    }
                    StatusDot {
                        objectName: "agentStatus"
                        // Keeps its line under the other methods, so the amount keys below stay put.
                        opacity: checkout.method === 1 ? 1 : 0
                        color: checkout.agentColor
                        label: checkout.agentLine
                    }
                    // The card terminal has the payment: the operator sees it waits and can call it off.
                    Rectangle {
                        objectName: "terminalWaiting"
                        visible: checkout.waitingForTerminal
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
                                running: checkout.waitingForTerminal
                            }
                            Label {
                                objectName: "terminalWaitingText"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                text: checkout.waitingText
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
                                onTapped: checkout.cancelPayment()
                            }
                        }
                    }
                    Rectangle {
                        objectName: "cardApprovedNote"
                        visible: checkout.cardApproved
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
                                text: checkout.cardApprovedText
                                color: Theme.successTextStrong
                                font.pixelSize: 14
                            }
                        }
                    }
                }
            }

            Panel {
                objectName: "amountPanel"
                width: parent.width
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
                                onClicked: checkout.addCash(modelData)
                            }
                        }
                        CheckoutAmountKey {
                            objectName: "exactKey"
                            label: Tr.t("Exact", Tr.revision)
                            fill: Config.brand.primaryColor
                            onClicked: checkout.exact()
                        }
                        CheckoutAmountKey {
                            objectName: "divide2Key"
                            label: Tr.t("Divide / 2", Tr.revision)
                            fill: Theme.green
                            // Once a share was taken the bill stays divided as it is.
                            enabled: !checkout.sharesLocked
                            onClicked: checkout.divide(2)
                        }
                        CheckoutAmountKey {
                            objectName: "divideNKey"
                            label: Tr.t("Divide / N", Tr.revision)
                            fill: Theme.red
                            enabled: !checkout.sharesLocked
                            onClicked: sharesDialog.ask()
                        }
                        CheckoutAmountKey {
                            objectName: "splitByItemKey"
                            // Wider than the others: its words do not fit a number key.
                            width: Math.max(120, contentItem.implicitWidth + 28)
                            label: Tr.t("Split by item", Tr.revision)
                            fill: Theme.teal
                            enabled: checkout.canSplitByItem
                            onClicked: itemSplitDialog.ask()
                        }
                        CheckoutAmountKey {
                            objectName: "clearKey"
                            label: "C"
                            onClicked: checkout.clearAmounts()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: itemsPanel

        Panel {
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
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                Repeater {
                    model: checkout.lines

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
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.divider }
                Repeater {
                    model: checkout.sumRows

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
                    value: checkout.totalText
                }
                CheckoutRow {
                    objectName: "perPersonRow"
                    visible: checkout.parts > 1 && !checkout.splitting
                    Layout.fillWidth: true
                    label: checkout.perPersonLabel
                    value: checkout.dueText
                }
                // A divided bill being collected: the shares taken, then the one due now.
                Repeater {
                    model: checkout.collectedShares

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
                    visible: checkout.shareText !== ""
                    Layout.fillWidth: true
                    label: checkout.shareText
                    value: checkout.dueText
                }
                CheckoutRow {
                    objectName: "cashRow"
                    visible: checkout.method === 0
                    Layout.fillWidth: true
                    label: "Cash"
                    value: checkout.cashText
                }
                CheckoutRow {
                    objectName: "changeRow"
                    visible: checkout.method === 0
                    Layout.fillWidth: true
                    label: Tr.t("Change", Tr.revision)
                    value: checkout.changeText
                }
            }
        }
    }

    // "Divide / N": a number of equal shares.
    Dialog {
        id: sharesDialog

        function ask() {
            sharesField.text = "3"
            open()
        }

        objectName: "sharesDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(320, parent ? parent.width - 24 : 320)
        modal: true
        title: Tr.t("Divide / N", Tr.revision)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onOpened: {
            sharesField.forceActiveFocus()
            sharesField.selectAll()
        }

        TextField {
            id: sharesField
            objectName: "sharesField"
            width: parent.width
            implicitHeight: 52
            leftPadding: 14
            rightPadding: 14
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: Qt.ImhDigitsOnly
            selectByMouse: true
            onAccepted: sharesSave.clicked()
            Accessible.name: Tr.t("Divide / N", Tr.revision)
            background: Rectangle {
                radius: 10
                color: "white"
                border.width: sharesField.activeFocus ? 2 : 1
                border.color: sharesField.activeFocus ? Theme.primary : Theme.fieldBorder
            }
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                id: sharesSave
                objectName: "sharesSave"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Save", Tr.revision)
                onClicked: {
                    checkout.divideByText(sharesField.text)
                    sharesDialog.close()
                }
            }
        }
    }

    ItemSplitDialog {
        id: itemSplitDialog
        checkout: checkout
    }

    // No agent: the operator takes the payment on a stand-alone card machine and says whether it
    // went through. Any way of closing but "Yes, paid" means no.
    Dialog {
        id: manualCardDialog

        property string question
        property bool paid: false

        function ask(text) {
            question = text
            paid = false
            open()
        }

        objectName: "manualCardDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, parent ? parent.width - 24 : 420)
        modal: true
        title: Tr.t("Card", Tr.revision)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: checkout.answerManualCard(paid)

        Label {
            objectName: "manualCardQuestion"
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: manualCardDialog.question
            font.pixelSize: 15
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                objectName: "manualCardCancel"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Cancel", Tr.revision)
                onClicked: manualCardDialog.close()
            }
            Button {
                objectName: "manualCardPaid"
                Accessible.onPressAction: clicked()
                flat: true
                text: "Yes, paid"
                onClicked: {
                    manualCardDialog.paid = true
                    manualCardDialog.close()
                }
            }
        }
    }

    // The order is stored. Closing this closes the checkout too.
    Dialog {
        id: placedDialog

        property string number
        property double change: 0
        property string changeText
        // The server could not be reached: the order waits in the journal under `number`.
        property bool queued: false

        function show(orderNumber, changeAmount, changeLabel, isQueued) {
            number = orderNumber
            change = changeAmount
            changeText = changeLabel
            queued = isQueued === true
            open()
        }

        objectName: "placedDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(380, parent ? parent.width - 24 : 380)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // Gone at once, and the checkout with it: the next tap belongs to the next sale.
        exit: null
        onClosed: ApplicationWindow.window.popPageNow("placed")
        // Enter closes it, as the Close button would.
        onOpened: placedClose.forceActiveFocus()

        header: Column {
            topPadding: 24
            spacing: 8

            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: placedDialog.queued ? "schedule_send" : checkout.placedUnpaid ? "link" : "check_circle"
                size: 64
                color: placedDialog.queued || checkout.placedUnpaid ? Theme.orange : Theme.green
            }
            Label {
                objectName: "placedTitle"
                width: placedDialog.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                leftPadding: 16
                rightPadding: 16
                text: placedDialog.queued
                      ? Tr.t("Order %1 waits: it will be sent when the server can be reached.", Tr.revision).arg(placedDialog.number)
                      : checkout.placedUnpaid
                        ? Tr.t("Order placed #%1 — unpaid, payment link pending", Tr.revision).arg(placedDialog.number)
                        : Tr.t("Order placed", Tr.revision) + " #" + placedDialog.number
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.textDark
            }
        }

        Label {
            objectName: "placedChange"
            visible: placedDialog.change > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("Change", Tr.revision) + ": " + page.ltr(placedDialog.changeText)
            font.pixelSize: 24
            font.bold: true
            color: Theme.textDark
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                id: placedClose
                objectName: "placedClose"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Close", Tr.revision)
                onClicked: placedDialog.close()
                Keys.onReturnPressed: placedDialog.close()
                Keys.onEnterPressed: placedDialog.close()
            }
        }
    }

    // Leaving while the card terminal waits calls the payment off, so it asks first.
    Dialog {
        id: cancelLeaveDialog

        property bool leave: false

        objectName: "cancelLeaveDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, parent ? parent.width - 24 : 440)
        modal: true
        title: Tr.t("Cancel the card payment?", Tr.revision)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAboutToShow: leave = false
        onClosed: {
            if (leave) {
                checkout.cancelPayment()
                page.close(undefined)
            }
        }

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("The card terminal is still waiting for the customer's card. Leaving cancels the payment.", Tr.revision)
            font.pixelSize: 15
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                objectName: "cancelLeaveStay"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Stay", Tr.revision)
                onClicked: cancelLeaveDialog.close()
            }
            Button {
                objectName: "cancelLeaveConfirm"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Cancel payment", Tr.revision)
                onClicked: {
                    cancelLeaveDialog.leave = true
                    cancelLeaveDialog.close()
                }
            }
        }
    }

    // Leaving a divided bill with some shares taken: they are kept, and the bill carries on later.
    QueueQuestion {
        id: sharesLeaveDialog

        function ask() {
            message = checkout.sharesLeaveText()
            open()
        }

        objectName: "sharesLeaveDialog"
        title: Tr.t("Leave the checkout?", Tr.revision)
        confirmText: Tr.t("Leave", Tr.revision)
        onConfirmed: page.close(undefined)
    }

    // Leaving after a card payment was taken and its order failed.
    Dialog {
        id: leaveDialog

        property bool leave: false

        objectName: "leaveDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, parent ? parent.width - 24 : 440)
        modal: true
        title: Tr.t("Leave the checkout?", Tr.revision)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAboutToShow: leave = false
        onClosed: {
            if (leave)
                page.close(undefined)
        }

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("The card payment was taken, but the order has not been placed. It stays in the order queue, where the order can be placed without charging the card again.", Tr.revision)
            font.pixelSize: 15
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                objectName: "leaveStay"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Stay", Tr.revision)
                onClicked: leaveDialog.close()
            }
            Button {
                objectName: "leaveConfirm"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Leave", Tr.revision)
                onClicked: {
                    leaveDialog.leave = true
                    leaveDialog.close()
                }
            }
        }
    }
}
