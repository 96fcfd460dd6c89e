import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// A chip of the settings screen: a small icon and a text. Choice chips (`choosable`) can be tapped
// and show whether they are the chosen one; the others only show a name.
AbstractButton {
    id: chip

    property string label
    property string iconName
    property bool choosable: false
    property bool chosen: false

    enabled: choosable
    implicitHeight: 36
    implicitWidth: row.implicitWidth + 24
    focusPolicy: choosable ? Qt.StrongFocus : Qt.NoFocus
    Accessible.role: choosable ? Accessible.RadioButton : Accessible.StaticText
    Accessible.name: label
    Accessible.checkable: choosable
    Accessible.checked: chosen

    background: Rectangle {
        radius: 8
        color: chip.chosen ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16)
                           : (chip.pressed ? Theme.mutedFill : Theme.surface)
        border.width: 1
        border.color: chip.chosen ? "transparent" : Theme.outline
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 6

            MaterialIcon {
                visible: chip.chosen || chip.iconName !== ""
                name: chip.chosen ? "check" : chip.iconName
                size: 16
                color: chip.chosen ? Theme.primary : Theme.textMedium
            }
            Label {
                text: chip.label
                textFormat: Text.PlainText
                color: chip.chosen ? Theme.primary : Theme.textDark
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
    }
}
