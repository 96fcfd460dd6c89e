pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// "It is there": which of the server's orders is the unconfirmed one? Tapping one of the recent
// orders, or typing a number that is not among them, closes the panel with that number; closing it
// otherwise links nothing.
SidePanelScaffold {
    id: chooser

    // The unconfirmed order, as the operator compares it ("L-5 · 12:03 · £23.50 · 2× Margherita").
    property string entryText
    property QueueModel queue

    objectName: "serverOrderChooser"
    title: Tr.t("Which order on the server is it?", Tr.revision)

    actions: [
        Button {
            objectName: "chooserCancel"
            Accessible.onPressAction: clicked()
            flat: true
            text: Tr.t("Cancel", Tr.revision)
            implicitHeight: 48
            onClicked: if (chooser.panelHost) chooser.panelHost.finish(undefined)
        },
        Button {
            objectName: "chooserLink"
            Accessible.onPressAction: clicked()
            highlighted: true
            enabled: numberField.text.trim() !== ""
            text: Tr.t("Link", Tr.revision)
            implicitHeight: 48
            onClicked: if (chooser.panelHost) chooser.panelHost.finish(numberField.text.trim())
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Label {
            objectName: "chooserEntry"
            Layout.fillWidth: true
            text: chooser.entryText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.textDark
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: Tr.t("Recent orders on the server", Tr.revision)
                color: Theme.grey
                font.pixelSize: 13
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            ServerOrdersRefresh {
                objectName: "chooserRefresh"
                queue: chooser.queue
            }
        }
        ListView {
            id: list
            objectName: "chooserList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: chooser.queue ? chooser.queue.serverOrders : null
            spacing: 4

            delegate: ItemDelegate {
                id: choice

                required property string number
                required property string timeText
                required property string totalText
                required property string detail

                objectName: "serverOrder-" + number
                width: ListView.view.width
                padding: 10
                focusPolicy: Qt.StrongFocus
                Accessible.name: "#" + number + ", " + timeText + ", " + totalText + ", " + detail
                Accessible.onPressAction: clicked()
                onClicked: if (chooser.panelHost) chooser.panelHost.finish(number)

                contentItem: ServerOrderRow {
                    number: choice.number
                    timeText: choice.timeText
                    totalText: choice.totalText
                    detail: choice.detail
                }
                background: Rectangle {
                    radius: 8
                    color: choice.pressed ? Theme.mutedFill : "transparent"
                    border.color: Theme.divider
                }
            }

            Label {
                anchors.centerIn: parent
                width: parent.width - 24
                visible: list.count === 0
                text: Tr.t("No orders of the server are loaded.", Tr.revision)
                color: Theme.grey
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
        TextField {
            id: numberField
            objectName: "chooserNumber"
            Layout.fillWidth: true
            placeholderText: Tr.t("Order number", Tr.revision)
            Accessible.name: Tr.t("Order number", Tr.revision)
            inputMethodHints: Qt.ImhPreferNumbers
            selectByMouse: true
            onAccepted: if (text.trim() !== "" && chooser.panelHost) chooser.panelHost.finish(text.trim())
        }
    }
}
