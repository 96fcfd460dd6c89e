import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The content frame of a side panel: title bar with a close button, the body, and an optional row
// of actions sharing the width equally.
Item {
    id: scaffold

    property string title
    // Set by the side panel that shows this scaffold; closing without a result goes through it.
    property var panelHost: null
    default property alias body: bodyArea.data
    property list<Item> actions

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 4
            Layout.preferredHeight: 60

            Label {
                Layout.fillWidth: true
                text: scaffold.title
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.textDark
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "sidePanelClose"
                implicitWidth: 48
                implicitHeight: 48
                contentItem: MaterialIcon { name: "close"; color: Theme.textDark }
                onClicked: if (scaffold.panelHost) scaffold.panelHost.finish(undefined)
                Accessible.name: Tr.t("Close", Tr.revision)
                Accessible.onPressAction: clicked()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.divider
        }
        Item {
            id: bodyArea
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Row {
            id: actionRow
            objectName: "sidePanelActions"

            // Every action shown takes an equal share of the width, in the order given; a hidden
            // one (an action the panel does not offer now) takes none.
            readonly property int shown: {
                let count = 0
                for (let i = 0; i < scaffold.actions.length; ++i) {
                    if (scaffold.actions[i].visible)
                        ++count
                }
                return count
            }
            readonly property real share: (width - spacing * Math.max(0, shown - 1)) / Math.max(1, shown)

            visible: scaffold.actions.length > 0
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 12

            Component.onCompleted: {
                for (let i = 0; i < scaffold.actions.length; ++i) {
                    const action = scaffold.actions[i]
                    action.parent = actionRow
                    action.width = Qt.binding(() => actionRow.share)
                }
            }
        }
    }
}
