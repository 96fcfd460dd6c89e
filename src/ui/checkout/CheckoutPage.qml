import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// Takes the payment for the basket and places the order. Opened with pushPage(component, {}); reads
// the basket itself and closes itself with popPage("placed") once the order is placed (undefined
// when left without one).
PageScaffold {
    id: page

    readonly property bool wide: checkoutModel.isWide(width)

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

    // Back, "Cancel" and the system back action. A card payment that was taken but has no order yet
    // is only dropped after the operator confirms it.
    function leave() {
        if (checkoutModel.leavingCancelsPayment())
            cancelLeaveDialog.open()
        else if (checkoutModel.leavingKeepsShares())
            sharesLeaveDialog.ask()
        else if (checkoutModel.leavingLosesPayment())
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
        id: checkoutModel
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
        CheckoutPayBar {
            checkout: checkoutModel
            compact: page.compact
        }
    }

    CheckoutBody {
        anchors.fill: parent
        anchors.margins: 8
        checkout: checkoutModel
        wide: page.wide
        // Once the order is placed its basket is empty: no "Total £0.00" with the change of the sale
        // behind the confirmation.
        visible: !checkoutModel.finished
        onSharesAsked: sharesDialog.ask()
        onItemSplitAsked: itemSplitDialog.ask()
    }

    CheckoutSharesDialog {
        id: sharesDialog
        checkout: checkoutModel
    }

    ItemSplitDialog {
        id: itemSplitDialog
        checkout: checkoutModel
    }

    // No agent: the operator takes the payment on a stand-alone card machine and says whether it
    // went through. Any way of closing but "Yes, paid" means no.
    ConfirmDialog {
        id: manualCardDialog

        function ask(question) {
            text = question
            open()
        }

        objectName: "manualCardDialog"
        textName: "manualCardQuestion"
        cancelName: "manualCardCancel"
        confirmName: "manualCardPaid"
        maxWidth: 420
        title: Tr.t("Card", Tr.revision)
        confirmText: "Yes, paid"
        onClosed: checkoutModel.answerManualCard(answered)
    }

    CheckoutPlacedDialog {
        id: placedDialog
        checkout: checkoutModel
    }

    // Leaving while the card terminal waits calls the payment off, so it asks first.
    ConfirmDialog {
        id: cancelLeaveDialog
        objectName: "cancelLeaveDialog"
        cancelName: "cancelLeaveStay"
        confirmName: "cancelLeaveConfirm"
        title: Tr.t("Cancel the card payment?", Tr.revision)
        text: Tr.t("The card terminal is still waiting for the customer's card. Leaving cancels the payment.", Tr.revision)
        cancelText: Tr.t("Stay", Tr.revision)
        confirmText: Tr.t("Cancel payment", Tr.revision)
        onConfirmed: {
            checkoutModel.cancelPayment()
            page.close(undefined)
        }
    }

    // Leaving a divided bill with some shares taken: they are kept, and the bill carries on later.
    ConfirmDialog {
        id: sharesLeaveDialog

        function ask() {
            text = checkoutModel.sharesLeaveText()
            open()
        }

        objectName: "sharesLeaveDialog"
        maxWidth: 460
        title: Tr.t("Leave the checkout?", Tr.revision)
        cancelText: Tr.t("Stay", Tr.revision)
        confirmText: Tr.t("Leave", Tr.revision)
        onConfirmed: page.close(undefined)
    }

    // Leaving after a card payment was taken and its order failed.
    ConfirmDialog {
        id: leaveDialog
        objectName: "leaveDialog"
        cancelName: "leaveStay"
        confirmName: "leaveConfirm"
        title: Tr.t("Leave the checkout?", Tr.revision)
        text: Tr.t("The card payment was taken, but the order has not been placed. It stays in the order queue, where the order can be placed without charging the card again.", Tr.revision)
        cancelText: Tr.t("Stay", Tr.revision)
        confirmText: Tr.t("Leave", Tr.revision)
        onConfirmed: page.close(undefined)
    }
}
