pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The working frame of a session: header, the selected tab's screen, the tab bar. All four tab
// screens live as long as the shell, so each keeps its filters and selections while hidden.
Page {
    id: shell

    objectName: "homeShell"
    Accessible.name: shellModel.title
    background: Rectangle { color: Theme.background }

    ShellTab {
        id: shellTab
        objectName: "shellTab"
    }

    // The window the shell is shown in: the attached ApplicationWindow is there only for items,
    // not for the connections and dialogs below.
    readonly property ApplicationWindow hostWindow: ApplicationWindow.window

    // Opens the queue of orders the back office does not have yet.
    function openQueue() {
        ApplicationWindow.window.pushPage(queuePage, {})
    }

    // "Sign out": asked first when orders or payments would stay behind in the journal, or a basket
    // would be emptied.
    function requestSignOut() {
        if (queueModel.leavingKeepsOrders() || shellModel.leavingEmptiesBasket())
            signOutQuestion.ask()
        else
            shellModel.signOut()
    }

    // The orders the back office does not have yet: the header's indicator, the questions before
    // leaving and the prompt at sign-in.
    QueueModel {
        id: queueModel
        objectName: "shellQueueModel"
        journal: Journal
        commands: App
    }

    // An order the back office could not take now (unreachable) waits in the journal; said here for
    // every order, also one placed after its checkout was left.
    Connections {
        target: App
        function onOrderQueued(reference) {
            shell.hostWindow.showToast(
                Tr.t("Order %1 waits: it will be sent when the server can be reached.", Tr.revision).arg(reference),
                false)
        }
    }

    // Closing the window with orders or payments still in the journal, or with a basket, is asked
    // first.
    Connections {
        target: shell.hostWindow
        function onClosing(close) {
            if (closeQuestion.leaving || (!queueModel.leavingKeepsOrders() && !shellModel.leavingEmptiesBasket()))
                return
            close.accepted = false
            closeQuestion.ask()
        }
    }

    // Payments from before that have no order yet are shown at once after signing in, and so is a
    // journal that had to be moved aside (once in a run; the queue page keeps saying it).
    Component.onCompleted: {
        if (queueModel.unseenNotice !== "")
            Qt.callLater(journalNotice.ask)
        else if (queueModel.paidUnplacedCount > 0)
            Qt.callLater(paidPrompt.ask)
    }

    ShellModel {
        id: shellModel
        session: Session
        config: Config
        agent: Agent
        commands: App
        onFailed: message => shell.hostWindow.showToast(message, true)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ShellHeader {
            Layout.fillWidth: true
            model: shellModel
            queue: queueModel
            onQueueRequested: shell.openQueue()
            onSignOutRequested: shell.requestSignOut()
        }

        StackLayout {
            objectName: "tabArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: shellTab.index

            SalesPage { sheetLayer: shell }
            OrdersPage {}
            TablesPage { shellTab: shellTab }
            ManagementPage { shellTab: shellTab }
        }

        ShellTabs {
            Layout.fillWidth: true
            model: shellModel
            shellTab: shellTab
        }
    }

    Component {
        id: queuePage
        QueuePage {}
    }

    ConfirmDialog {
        id: signOutQuestion

        function ask() {
            text = shellModel.leaveQuestion(queueModel.leaveWarning())
            open()
        }

        objectName: "signOutQuestion"
        maxWidth: 460
        cancelText: Tr.t("Stay", Tr.revision)
        title: Tr.t("Sign out?", Tr.revision)
        confirmText: Tr.t("Sign out", Tr.revision)
        onConfirmed: shellModel.signOut()
    }

    ConfirmDialog {
        id: closeQuestion

        // Set once the operator confirmed: the window then closes without asking again.
        property bool leaving: false

        function ask() {
            text = shellModel.leaveQuestion(queueModel.leaveWarning())
            open()
        }

        objectName: "closeQuestion"
        maxWidth: 460
        cancelText: Tr.t("Stay", Tr.revision)
        title: Tr.t("Close the terminal?", Tr.revision)
        confirmText: Tr.t("Close", Tr.revision)
        onConfirmed: {
            leaving = true
            shell.hostWindow.close()
        }
    }

    ConfirmDialog {
        id: journalNotice

        function ask() {
            text = queueModel.unseenNotice
            queueModel.noticeSeen()
            open()
        }

        objectName: "journalNotice"
        // The questions about orders in the journal: a little wider, in the dark text of the queue.
        maxWidth: 460
        textColor: Theme.textDark
        title: Tr.t("The order journal was moved aside", Tr.revision)
        cancelText: Tr.t("Later", Tr.revision)
        confirmText: Tr.t("Open the queue", Tr.revision)
        onConfirmed: shell.openQueue()
        // Whichever the answer, paid orders from before are put to the operator next.
        onClosed: {
            if (!answered && queueModel.paidUnplacedCount > 0)
                Qt.callLater(paidPrompt.ask)
        }
    }

    ConfirmDialog {
        id: paidPrompt

        function ask() {
            text = queueModel.paidUnplacedPrompt()
            open()
        }

        objectName: "paidPrompt"
        maxWidth: 460
        title: Tr.t("Paid orders not placed", Tr.revision)
        cancelText: Tr.t("Later", Tr.revision)
        confirmText: Tr.t("Open the queue", Tr.revision)
        onConfirmed: shell.openQueue()
    }

    // The back office took the session back: the password brings it back over whatever is open.
    SessionRenewalModel {
        id: sessionRenewal
        objectName: "sessionRenewalModel"
        commands: App
        onExpired: sessionRenewalDialog.ask()
        Component.onCompleted: {
            if (pending)
                Qt.callLater(sessionRenewalDialog.ask)
        }
    }

    SessionRenewalDialog {
        id: sessionRenewalDialog
        model: sessionRenewal
        onSignOutRequested: shell.requestSignOut()
    }

    // A card payment approved after its wait ended, whatever screen is open: the operator decides
    // what happens to the money, one payment at a time, until none is left.
    LateApprovalModel {
        id: lateApprovals
        objectName: "lateApprovalModel"
        commands: App
        onChanged: {
            if (pending && !lateApprovalDialog.visible)
                lateApprovalDialog.open()
        }
        onPlaced: (number, queued) => {
            if (!queued)
                shell.hostWindow.showToast(Tr.t("Order placed", Tr.revision) + " #" + number, false)
        }
        onFailed: message => shell.hostWindow.showToast(message, true)
        Component.onCompleted: {
            if (pending)
                Qt.callLater(lateApprovalDialog.open)
        }
    }

    Dialog {
        id: lateApprovalDialog

        objectName: "lateApprovalDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(460, parent ? parent.width - 24 : 460)
        modal: true
        title: Tr.t("Card payment approved", Tr.revision)
        // Only an answer closes it: the money was taken.
        closePolicy: Popup.NoAutoClose
        // The next one, if another came meanwhile.
        onClosed: {
            if (lateApprovals.pending)
                Qt.callLater(lateApprovalDialog.open)
        }

        Label {
            objectName: "lateApprovalText"
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            text: lateApprovals.message
            font.pixelSize: 15
            color: Theme.textDark
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                objectName: "lateApprovalRefund"
                Accessible.onPressAction: clicked()
                flat: true
                text: Tr.t("Refund on the card machine", Tr.revision)
                onClicked: {
                    lateApprovals.refund()
                    lateApprovalDialog.close()
                }
            }
            Button {
                objectName: "lateApprovalPlace"
                Accessible.onPressAction: clicked()
                flat: true
                visible: lateApprovals.recorded
                text: Tr.t("Place the order", Tr.revision)
                onClicked: {
                    lateApprovals.place()
                    lateApprovalDialog.close()
                }
            }
        }
    }
}
