import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// Reloads the server's orders; waits while they load.
ToolButton {
    id: button

    required property QueueModel queue
    readonly property bool loading: queue !== null && queue.serverOrders.loading

    implicitWidth: 48
    implicitHeight: 48
    enabled: !loading
    contentItem: MaterialIcon {
        name: "sync"
        color: button.enabled ? Theme.textDark : Theme.disabledFill
    }
    ToolTip.visible: hovered
    ToolTip.text: Tr.t("Refresh", Tr.revision)
    Accessible.name: Tr.t("Refresh", Tr.revision)
    Accessible.onPressAction: clicked()
    onClicked: queue.refreshServerOrders()
}
