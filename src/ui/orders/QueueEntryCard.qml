import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One order of the queue: its reference, state, when it was taken, what it holds, how it was paid,
// the server's last answer, and what the operator may do with it. Buttons are named after the
// reference ("queueSend-L-3"), so each order's can be told apart; those of another server's journal
// after their row key ("queueDiscard-orders-demo.sqlite#3"), as references repeat across journals.
Panel {
    id: card

    required property var entryId
    required property string reference
    required property string statusLabel
    required property color statusColor
    required property string summary
    required property string totalText
    required property string paymentText
    required property string error
    required property string takenText
    required property bool canSendAgain
    required property string sendLabel
    required property bool canConfirmPlaced
    required property bool canDiscard
    required property string rowKey
    required property bool elsewhere
    required property string serverText
    required property bool canPrint
    readonly property string tag: elsewhere ? rowKey : reference
    // A command of the queue runs: the buttons wait for it.
    property bool busy: false

    signal sendAgain(var entryId)
    signal confirmPlaced(var entryId)
    signal discard(string rowKey)
    signal print(string rowKey)

    objectName: "queueEntry-" + tag
    padding: 14
    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Label {
                text: card.reference
                font.pixelSize: 17
                font.bold: true
                color: Theme.textDark
            }
            Rectangle {
                implicitWidth: stateText.implicitWidth + 16
                implicitHeight: stateText.implicitHeight + 6
                Layout.maximumWidth: column.width / 2
                radius: height / 2
                color: Qt.rgba(card.statusColor.r, card.statusColor.g, card.statusColor.b, 0.12)

                Label {
                    id: stateText
                    objectName: "queueState-" + card.tag
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 16)
                    text: card.statusLabel
                    color: card.statusColor
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
            Item { Layout.fillWidth: true }
            Label {
                // Amounts read left to right in every language.
                text: "\u200E" + card.totalText + "\u200E"
                font.pixelSize: 17
                font.bold: true
                color: Theme.textDark
            }
        }

        Label {
            Layout.fillWidth: true
            text: card.takenText + "  ·  " + card.paymentText
            color: Theme.grey
            font.pixelSize: 13
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }

        Label {
            objectName: "queueServer-" + card.tag
            Layout.fillWidth: true
            text: card.serverText
            color: card.elsewhere ? Theme.orange : Theme.grey
            font.pixelSize: 13
            font.weight: card.elsewhere ? Font.DemiBold : Font.Normal
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
        }

        Label {
            Layout.fillWidth: true
            visible: card.summary !== ""
            text: card.summary
            color: Theme.textMedium
            font.pixelSize: 14
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
        }

        Label {
            objectName: "queueError-" + card.tag
            Layout.fillWidth: true
            visible: card.error !== ""
            text: card.error
            color: Theme.red
            font.pixelSize: 14
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
        }

        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            visible: card.canSendAgain || card.canConfirmPlaced || card.canPrint || card.canDiscard

            Button {
                objectName: "queueSend-" + card.reference
                visible: card.canSendAgain
                enabled: !card.busy
                highlighted: true
                text: card.sendLabel
                implicitHeight: 48
                Accessible.onPressAction: clicked()
                onClicked: card.sendAgain(card.entryId)
            }
            Button {
                objectName: "queueThere-" + card.reference
                visible: card.canConfirmPlaced
                enabled: !card.busy
                flat: true
                text: Tr.t("It is there", Tr.revision)
                implicitHeight: 48
                Accessible.onPressAction: clicked()
                onClicked: card.confirmPlaced(card.entryId)
            }
            Button {
                objectName: "queuePrint-" + card.tag
                visible: card.canPrint
                enabled: !card.busy
                flat: true
                text: Tr.t("Print ticket", Tr.revision)
                implicitHeight: 48
                Accessible.name: text + " " + card.reference
                Accessible.onPressAction: clicked()
                onClicked: card.print(card.rowKey)
            }
            Button {
                objectName: "queueDiscard-" + card.tag
                visible: card.canDiscard
                enabled: !card.busy
                flat: true
                text: Tr.t("Discard", Tr.revision)
                implicitHeight: 48
                Material.foreground: Theme.red
                Accessible.onPressAction: clicked()
                onClicked: card.discard(card.rowKey)
            }
        }
    }
}
