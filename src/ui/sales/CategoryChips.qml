pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import Olvento

// The narrow layout's categories: one scrolling row of choice chips.
ListView {
    id: chips

    required property var categories
    required property string selectedId

    signal select(string categoryId)

    objectName: "categoryChips"
    implicitHeight: 48
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: categories

    delegate: AbstractButton {
        id: chip

        required property var modelData
        readonly property bool current: modelData.id === chips.selectedId

        objectName: "chip_" + modelData.id
        height: chips.height
        implicitWidth: row.implicitWidth + 28
        onClicked: chips.select(modelData.id)
        Accessible.name: modelData.name
        Accessible.checkable: true
        Accessible.checked: chip.current
        Accessible.onPressAction: chip.clicked()

        background: Item {
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 38
                radius: 8
                color: chip.current ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16)
                                    : (chip.pressed ? Theme.background : "white")
                border.width: 1
                border.color: chip.current ? "transparent" : Theme.outline
            }
        }
        contentItem: Item {
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 6

                MaterialIcon {
                    visible: chip.current
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 18
                    color: Theme.primary
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.name
                    textFormat: Text.PlainText
                    color: chip.current ? Theme.primary : Theme.textDark
                    font.weight: Font.Medium
                    font.pixelSize: 14
                }
            }
        }
    }
}
