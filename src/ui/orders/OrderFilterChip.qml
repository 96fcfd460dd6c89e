import QtQuick
import QtQuick.Controls.Material
import Olvento

// A chip of the orders' filter bar. Whether it is selected comes from the screen's model (a tap
// asks the model, which decides), so the chip never toggles itself.
AbstractButton {
    id: chip

    implicitHeight: 36
    implicitWidth: row.implicitWidth + 24
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: chip.clicked()

    background: Rectangle {
        radius: 8
        color: chip.checked ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                            : (chip.pressed ? Theme.mutedFill : Theme.surface)
        border.width: 1
        border.color: chip.checked ? "transparent" : Theme.outline
    }

    contentItem: Item {
        Row {
            id: row

            anchors.centerIn: parent
            spacing: 4

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.checked
                name: "check"
                size: 16
                color: Theme.primary
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                color: chip.checked ? Theme.primary : Theme.textDark
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
    }
}
