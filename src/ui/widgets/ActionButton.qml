import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The large main-action button. Without an action (enabled false) it turns flat grey and ignores
// taps, so an unavailable main action stays visible.
AbstractButton {
    id: button

    property string label
    property color color: Material.primary
    property string iconName
    property real buttonHeight: 56
    property bool expand: true

    signal tapped

    // Screen readers and tests know the button by its label.
    text: label
    implicitHeight: buttonHeight
    implicitWidth: expand ? 0 : row.implicitWidth + 32
    Layout.fillWidth: expand
    Layout.preferredHeight: buttonHeight
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    // The label is drawn by the content item, so screen readers are told it here.
    Accessible.name: label
    // Qt Quick's own press action does nothing for buttons (Qt 6.4): a press through the
    // accessibility interface is a tap.
    Accessible.onPressAction: if (button.enabled) button.clicked()
    onClicked: tapped()

    background: Rectangle {
        radius: 10
        clip: true
        gradient: button.enabled ? fill : null
        color: button.enabled ? button.color : Theme.disabledFill

        Gradient {
            id: fill
            GradientStop { position: 0; color: Qt.tint(button.color, Theme.buttonSheen) }
            GradientStop { position: 1; color: button.color }
        }

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "white"
            opacity: button.pressed ? 0.18 : (button.hovered ? 0.08 : 0)
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 16)
            spacing: 8

            MaterialIcon {
                visible: button.iconName !== ""
                name: button.iconName
                size: 22
                color: "white"
            }
            Label {
                Layout.fillWidth: true
                text: button.label
                color: "white"
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
