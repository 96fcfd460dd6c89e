import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The orders the back office does not have yet, oldest first: payments without an order, orders
// waiting to be sent, orders the server refused and orders it may or may not have. Refused and
// unconfirmed ones wait for the operator: "Send again", "It is there" (linking the server's number,
// with the server's recent orders beside them) or "Discard" (asked first; for a paid order, saying
// that the payment must be refunded). Opened with pushPage(component, {}).
PageScaffold {
    id: page

    // The window's operations, reached through the page: the attached ApplicationWindow is only
    // there for items, not for the model and dialogs that call these.
    function showToast(message, error) {
        ApplicationWindow.window.showToast(message, error)
    }

    function close() {
        ApplicationWindow.window.popPage(undefined)
    }

    function askDiscard(rowKey) {
        discardQuestion.rowKey = rowKey
        discardQuestion.text = queue.discardQuestionAt(rowKey)
        discardQuestion.open()
    }

    function chooseServerOrder(entryId) {
        ApplicationWindow.window.showSidePanel(chooser, {
            entryText: queue.entryLine(entryId),
            queue: queue
        }, 0.42, number => {
            if (number !== undefined && number !== "")
                queue.confirmPlaced(entryId, number)
        })
    }

    objectName: "queuePage"
    title: Tr.t("Order queue", Tr.revision)
    backObjectName: "queueBack"
    onBackRequested: close()

    QueueModel {
        id: queue
        objectName: "queueModel"
        journal: Journal
        session: Session
        commands: App
        onFinished: (message, error) => page.showToast(message, error)
    }

    // The server's orders as they are now, for comparing with unconfirmed ones.
    Component.onCompleted: queue.refreshServerOrders()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        // A journal could not be used as it was (moved aside, or kept in memory only).
        Rectangle {
            objectName: "journalProblem"
            Accessible.role: Accessible.StaticText
            Accessible.name: queue.problem
            visible: queue.problem !== ""
            Layout.fillWidth: true
            implicitHeight: problemText.implicitHeight + 20
            radius: 8
            color: Qt.rgba(Theme.orange.r, Theme.orange.g, Theme.orange.b, 0.12)
            border.color: Theme.orange

            Label {
                id: problemText
                anchors.fill: parent
                anchors.margins: 10
                text: queue.problem
                color: Theme.textDark
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            ListView {
                id: entries
                objectName: "queueList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 10
                model: queue

                delegate: QueueEntryCard {
                    width: ListView.view.width
                    busy: queue.busy
                    onSendAgain: entryId => queue.sendAgain(entryId)
                    onConfirmPlaced: entryId => page.chooseServerOrder(entryId)
                    onDiscard: rowKey => page.askDiscard(rowKey)
                    onPrint: rowKey => queue.print(rowKey)
                }

                EmptyState {
                    anchors.fill: parent
                    visible: entries.count === 0
                    iconName: "cloud_done"
                    message: Tr.t("No orders are waiting: the server has every order.", Tr.revision)
                }
            }

            ServerOrdersPane {
                visible: !page.compact && queue.hasUnconfirmed
                queue: queue
                Layout.fillHeight: true
                Layout.preferredWidth: Math.min(440, page.width * 0.4)
            }
        }
    }

    Component {
        id: chooser
        ServerOrderChooser {}
    }

    ConfirmDialog {
        id: discardQuestion

        property string rowKey

        objectName: "discardQuestion"
        // The questions about orders in the journal: a little wider, in the dark text of the queue.
        maxWidth: 460
        textColor: Theme.textDark
        title: Tr.t("Discard the order?", Tr.revision)
        cancelText: Tr.t("Keep", Tr.revision)
        confirmText: Tr.t("Discard", Tr.revision)
        destructive: true
        onConfirmed: queue.discardAt(rowKey)
    }
}
