import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Olvento

// A full page pushed above the shell: a white bar with a back arrow, the title and the page's
// actions, over the page's background. Narrow pages put the actions on a second row under the
// title. The back arrow, Escape and the system back action all ask the page to go back.
Page {
    id: scaffold

    // The page's actions at the end of the bar, or on its second row when compact.
    property Component actions
    property bool compact: Panels.isNarrow(width)
    property int titleSize: 20
    // Names for tests and tools that find the parts by objectName.
    property string backObjectName
    property string titleObjectName

    signal backRequested

    focus: true
    // A screen reader announces the page by its title.
    Accessible.name: title
    background: Rectangle { color: Theme.background }
    Keys.onEscapePressed: backRequested()
    Keys.onBackPressed: backRequested()

    header: Rectangle {
        color: Theme.surface
        implicitHeight: bar.implicitHeight + 12

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }

        // A positioner, not a layout, around the bar's row: a row layout inside another layout is
        // not laid out again when the writing direction changes while the page is open.
        Column {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            anchors.topMargin: 6
            spacing: 4

            RowLayout {
                width: parent.width
                spacing: 8

                ToolButton {
                    objectName: scaffold.backObjectName
                    implicitWidth: 48
                    implicitHeight: 48
                    Accessible.name: Tr.t("Back", Tr.revision)
                    Accessible.onPressAction: clicked()
                    // Back points to the right when written right to left.
                    contentItem: MaterialIcon {
                        name: Theme.rightToLeft ? "arrow_forward" : "arrow_back"
                        color: Theme.textDark
                    }
                    onClicked: scaffold.backRequested()
                }
                Label {
                    objectName: scaffold.titleObjectName
                    Layout.fillWidth: true
                    text: scaffold.title
                    font.pixelSize: scaffold.titleSize
                    font.weight: Font.DemiBold
                    color: Theme.textDark
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
                Loader {
                    active: !scaffold.compact
                    visible: active
                    sourceComponent: scaffold.actions
                }
            }
            Item {
                width: parent.width
                implicitHeight: compactActions.implicitHeight
                visible: scaffold.compact

                Loader {
                    id: compactActions
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 12
                    active: scaffold.compact
                    sourceComponent: scaffold.actions
                }
            }
        }
    }
}
