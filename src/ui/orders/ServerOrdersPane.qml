pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The server's recent orders beside the queue, while an order there may or may not have arrived: the
// operator looks for it here before choosing "Send again" or "It is there".
Panel {
    id: pane

    required property QueueModel queue

    objectName: "serverOrdersPane"
    padding: 12

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: Tr.t("Recent orders on the server", Tr.revision)
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Theme.textDark
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            ServerOrdersRefresh {
                objectName: "serverOrdersRefresh"
                queue: pane.queue
            }
        }
        Label {
            Layout.fillWidth: true
            text: Tr.t("If an unconfirmed order is among these, choose \"It is there\" on it; if not, send it again.", Tr.revision)
            color: Theme.grey
            font.pixelSize: 13
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.divider
        }
        ListView {
            id: list
            objectName: "serverOrdersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pane.queue.serverOrders
            spacing: 12

            delegate: ServerOrderRow {
                width: ListView.view.width
            }

            BusyIndicator {
                anchors.centerIn: parent
                running: pane.queue.serverOrders.loading && list.count === 0
                visible: running
            }
            Label {
                anchors.centerIn: parent
                width: parent.width - 24
                visible: !pane.queue.serverOrders.loading && list.count === 0
                text: Tr.t("No orders of the server are loaded.", Tr.revision)
                color: Theme.grey
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
