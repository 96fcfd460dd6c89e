pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// Five equal tiles under the lines: extra, discount, tips, note, clear.
RowLayout {
    id: row

    signal extra
    signal discount
    signal tips
    signal note
    signal clear

    spacing: 0

    Repeater {
        model: [
            { key: "extra", icon: "add_card", label: "Extra" },
            { key: "discount", icon: "local_offer", label: "Discount" },
            { key: "tips", icon: "volunteer_activism", label: "Tips" },
            { key: "note", icon: "edit_note", label: "Add Note" },
            { key: "clear", icon: "remove_shopping_cart", label: "Clear Basket" }
        ]

        delegate: AbstractButton {
            id: tile

            required property var modelData

            objectName: "adjust_" + modelData.key
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 58
            onClicked: row[modelData.key]()
            Accessible.name: Tr.t(modelData.label, Tr.revision)
            Accessible.onPressAction: tile.clicked()

            background: Rectangle {
                color: tile.pressed ? Theme.background : "transparent"
                radius: 8
            }
            contentItem: Column {
                spacing: 2
                topPadding: 6

                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: tile.modelData.icon
                    size: 22
                    color: Theme.primary
                }
                Label {
                    width: tile.width - 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.t(tile.modelData.label, Tr.revision)
                    color: Theme.textMedium
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
