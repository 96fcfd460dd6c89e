import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// A sign-in text field: white, outlined with rounded corners, with a leading icon.
TextField {
    id: field

    property string iconName
    property string label

    Layout.fillWidth: true
    Layout.preferredHeight: 52
    placeholderText: label
    leftPadding: mirrored ? 14 : 44
    rightPadding: mirrored ? 44 : 14
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    // Named by its label, which is only shown while the field is empty.
    Accessible.name: label

    background: Rectangle {
        radius: 10
        color: "white"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.Material.primary : Theme.fieldBorder
    }

    MaterialIcon {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: field.iconName
        size: 20
        color: field.activeFocus ? field.Material.primary : Theme.grey
    }
}
