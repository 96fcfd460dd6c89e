import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// A secondary action beside a line or a field: a thin outline in the primary colour, an optional
// icon and the label. Disabled it turns grey.
AbstractButton {
    id: button

    property string label
    property string iconName

    implicitHeight: 40
    implicitWidth: row.implicitWidth + 28
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    // Qt Quick Controls 6.4 list the press action but do nothing with it unless it is handled here.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    background: Rectangle {
        radius: 8
        color: button.pressed ? Theme.outlinedPressedFill : "transparent"
        border.width: 1
        border.color: button.enabled ? Theme.primary : Theme.outline
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6

            MaterialIcon {
                visible: button.iconName !== ""
                name: button.iconName
                size: 18
                color: button.enabled ? Theme.primary : Theme.grey
            }
            Label {
                Layout.fillWidth: true
                text: button.label
                color: button.enabled ? Theme.primary : Theme.grey
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
