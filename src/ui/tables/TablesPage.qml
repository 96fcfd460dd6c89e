pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The "Tables" tab: the floor plan under a bar naming the floor and the colours. Tapping a table
// makes it the basket's table and shows "Menu", where its order is taken.
Item {
    id: page

    // The shell's selected tab: a chosen table switches it to "Menu".
    property ShellTab shellTab

    // The window's toast, reached through this item (a model is not an item and has no window).
    function showToast(message, error) {
        ApplicationWindow.window.showToast(message, error)
    }

    objectName: "tablesPage"

    TablesModel {
        id: tablesModel

        objectName: "tablesModel"
        session: Session
        cart: Basket
        shellTab: page.shellTab
        revision: Tr.revision
        onChosen: message => page.showToast(message, false)
    }

    EmptyState {
        objectName: "tablesEmpty"
        anchors.fill: parent
        visible: tablesModel.tables.count === 0
        iconName: "table_restaurant"
        message: tablesModel.emptyText
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6
        visible: tablesModel.tables.count > 0

        Panel {
            objectName: "floorBar"
            Layout.fillWidth: true
            Layout.preferredHeight: heading.implicitHeight + 2 * padding
            padding: 8

            RowLayout {
                id: heading

                width: parent.width
                spacing: 0

                MaterialIcon {
                    name: "layers"
                    color: Theme.textDark
                }
                Label {
                    objectName: "floorHeading"
                    Layout.leftMargin: 8
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: tablesModel.floorHeading
                    textFormat: Text.PlainText
                    color: Theme.textDark
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Repeater {
                    model: tablesModel.legend

                    delegate: StatusDot {
                        required property int index
                        required property var modelData

                        objectName: "legend" + index
                        Layout.leftMargin: 12
                        color: modelData.color
                        label: modelData.label
                    }
                }
            }
        }

        Panel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 0

            // Positions are measured from the left and top edges in every language: the plan is a
            // picture of the room and is not mirrored for right-to-left languages.
            Item {
                id: floor

                readonly property rect bar: tablesModel.barCounter(width, height)
                readonly property point caption: tablesModel.barCounterCaption(width, height)

                objectName: "floorArea"
                anchors.fill: parent
                clip: true
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Rectangle {
                    objectName: "barCounter"
                    x: floor.bar.x
                    y: floor.bar.y
                    width: floor.bar.width
                    height: floor.bar.height
                    radius: 6
                    color: Theme.barCounter
                }
                Label {
                    objectName: "barCounterCaption"
                    x: floor.caption.x
                    y: floor.caption.y
                    // Not translated.
                    text: "Bar counter"
                    color: Theme.barCounterText
                    font.pixelSize: 12
                }

                Repeater {
                    model: tablesModel.tables

                    delegate: TableBlock {
                        areaWidth: floor.width
                        areaHeight: floor.height
                        floorModel: tablesModel
                        onClicked: tablesModel.choose(index)
                    }
                }
            }
        }
    }
}
