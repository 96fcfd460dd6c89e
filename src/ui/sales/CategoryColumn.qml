pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Olvento

// The wide layout's categories: two tiles a row, the current one in the brand colour.
Panel {
    id: column

    required property var categories
    required property string selectedId

    signal select(string categoryId)

    objectName: "categoryColumn"
    padding: 6

    GridView {
        id: grid

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: column.categories
        cellWidth: width / 2
        cellHeight: cellWidth / 0.95

        delegate: Item {
            id: cell

            required property var modelData
            readonly property bool current: modelData.id === column.selectedId

            width: grid.cellWidth
            height: grid.cellHeight

            AbstractButton {
                objectName: "category_" + cell.modelData.id
                anchors.fill: parent
                anchors.margins: 3
                onClicked: column.select(cell.modelData.id)
                Accessible.name: cell.modelData.name
                Accessible.checkable: true
                Accessible.checked: cell.current
                Accessible.onPressAction: clicked()

                background: Rectangle {
                    radius: 12
                    color: cell.current ? Config.brand.primaryColor : Theme.mutedFill
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: "black"
                        opacity: parent.parent.pressed ? 0.06 : 0
                    }
                }
                contentItem: Label {
                    text: cell.modelData.name
                    textFormat: Text.PlainText
                    color: cell.current ? "white" : Theme.textDark
                    font.weight: Font.DemiBold
                    font.pixelSize: 14
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 3
                    leftPadding: 6
                    rightPadding: 6
                }
            }
        }
    }
}
