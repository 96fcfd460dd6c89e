import QtQuick
import QtQuick.Controls.Material
import Olvento

// One tab of the management screen: the label in capitals; the selected tab is tinted with the
// brand colour and marked by a line along its start edge.
AbstractButton {
    id: button

    property string label
    property bool selected: false

    implicitHeight: 52
    Accessible.name: label
    Accessible.role: Accessible.PageTab
    Accessible.selected: selected
    Accessible.onPressAction: button.clicked()

    background: Rectangle {
        radius: 10
        color: button.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10)
                               : (button.pressed ? Theme.mutedFill : "transparent")
        clip: true
        Behavior on color { ColorAnimation { duration: 200 } }

        // The line along the start edge: left when written left to right, right otherwise.
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 4
            color: button.selected ? Theme.primary : "transparent"
        }
    }

    contentItem: Label {
        text: button.label
        color: button.selected ? Theme.primary : Theme.textDark
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        leftPadding: 8
        rightPadding: 8
    }
}
