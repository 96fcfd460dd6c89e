import QtQuick
import QtQuick.Controls.Material
import Olvento

// One of the three payment method buttons: icon over label, filled with the brand's colour when
// chosen.
AbstractButton {
    id: button

    property string iconName
    property string label
    property bool chosen: false
    property color chosenColor

    implicitHeight: 64
    implicitWidth: 96
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.onPressAction: if (button.enabled) button.clicked()

    background: Rectangle {
        radius: 12
        color: button.chosen ? button.chosenColor : "white"
        border.width: button.chosen ? 0 : 1
        border.color: Theme.divider
        opacity: button.enabled ? 1 : 0.6

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "black"
            opacity: button.pressed ? 0.08 : 0
        }
    }

    contentItem: Column {
        spacing: 2
        topPadding: 8
        bottomPadding: 8

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.iconName
            size: 24
            color: button.chosen ? "white" : Theme.textDark
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: button.label
            color: button.chosen ? "white" : Theme.textDark
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }
}
