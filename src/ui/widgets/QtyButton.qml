import QtQuick
import QtQuick.Controls
import Olvento

// The minus or plus beside a quantity: a 48 × 48 touch target around a small round mark, named
// "Decrease quantity" or "Increase quantity" for screen readers. Filled, it draws a white sign on
// a disc of its colour (the basket lines); plain, a sign in its colour that a faint disc backs
// while pressed (the add-on pills, whose own colour is already behind it).
AbstractButton {
    id: button

    // -1 lowers the quantity, +1 raises it.
    property int step: 1
    property color color
    property bool filled: false

    implicitWidth: 48
    implicitHeight: 48
    text: step < 0 ? Tr.t("Decrease quantity", Tr.revision) : Tr.t("Increase quantity", Tr.revision)
    Accessible.name: text
    // Qt 6.4 gives a plain AbstractButton no working press action of its own.
    Accessible.onPressAction: button.clicked()

    background: Item {
        Rectangle {
            anchors.centerIn: parent
            width: button.filled ? 32 : 30
            height: width
            radius: width / 2
            color: button.filled ? button.color : Theme.textDark
            opacity: button.filled ? (button.pressed ? 0.75 : 1) : (button.pressed ? 0.12 : 0)
        }
    }
    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            name: button.step < 0 ? "remove" : "add"
            size: 20
            color: button.filled ? "white" : button.color
        }
    }
}
