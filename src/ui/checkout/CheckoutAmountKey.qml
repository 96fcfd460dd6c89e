import QtQuick
import QtQuick.Controls.Material
import Olvento

// A key of the payment amount pad, 120 × 58: white with dark text, or filled with its colour and
// white text.
AbstractButton {
    id: key

    property string label
    // Transparent means a plain white key.
    property color fill: "transparent"

    readonly property bool coloured: fill.a > 0

    width: 120
    height: 58
    // A key that does nothing now looks it.
    opacity: enabled ? 1 : 0.5
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.onPressAction: if (key.enabled) key.clicked()

    background: Rectangle {
        radius: 10
        color: key.coloured ? key.fill : "white"
        border.width: key.coloured ? 0 : 1
        border.color: Theme.divider

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "black"
            opacity: key.pressed ? 0.08 : 0
        }
    }

    contentItem: Label {
        text: key.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: key.coloured ? "white" : Theme.textDark
        font.pixelSize: 17
        font.weight: Font.Bold
        elide: Text.ElideRight
    }
}
