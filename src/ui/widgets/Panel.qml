import QtQuick
import Olvento

// The white card that frames most screen areas: rounded corners and a faint shadow.
Item {
    id: panel

    property real padding: 16
    property real margin: 0
    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * padding + 2 * margin
    implicitHeight: body.childrenRect.height + 2 * padding + 2 * margin

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: panel.margin
        radius: 12
        color: "white"
        border.color: Theme.cardBorder
        border.width: 1
    }

    Rectangle {
        // A soft shadow under the card.
        z: -1
        anchors.fill: card
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: 12
        color: Theme.cardShadow
    }

    Item {
        id: body
        anchors.fill: card
        anchors.margins: panel.padding
    }
}
