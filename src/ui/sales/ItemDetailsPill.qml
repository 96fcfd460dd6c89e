import QtQuick
import QtQuick.Controls.Material
import Olvento

// A rounded pill for a size or an add-on: a plus before the label when off, a cross when on, the
// unit price after it, and, for add-ons with quantities, minus and plus around the quantity.
AbstractButton {
    id: pill

    property string label
    property string priceText
    property bool selected: false
    property color color
    property color selectedTextColor: "white"
    property bool showQty: false
    // The pill is one of a group that counts quantities: the room of the quantity controls is kept
    // while it is off too, so selecting it moves none of its neighbours.
    property bool reserveQty: false
    property int qty: 0
    // Set by the screen to give the parts stable names for tests ("<key>Label", "<key>Minus", ...).
    property string key

    signal qtyStep(int delta)

    // Unselected, the pill's own colour on its pale fill, darkened where it would not read.
    readonly property color inkColor: selected ? selectedTextColor : Theme.readablePillInk(color)

    implicitHeight: 48
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    leftPadding: 12
    rightPadding: showQty || reserveQty ? 2 : 16
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.description: priceText
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (pill.enabled) pill.clicked()

    background: Rectangle {
        radius: 18
        color: pill.selected ? pill.color : Qt.rgba(pill.color.r, pill.color.g, pill.color.b, 0.14)

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: "black"
            opacity: pill.pressed ? 0.10 : 0
        }
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: pill.selected ? "close" : "add"
                size: 18
                color: pill.inkColor
            }
            // Bold when selected, yet as wide either way: the label takes the wider of the two.
            TextMetrics {
                id: boldLabel
                font.pixelSize: 15
                font.weight: Font.Bold
                text: pill.label
            }
            Label {
                objectName: pill.key + "Label"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.ceil(Math.max(implicitWidth, boldLabel.advanceWidth))
                text: pill.label
                color: pill.inkColor
                font.pixelSize: 15
                font.weight: pill.selected ? Font.Bold : Font.Medium
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.priceText !== ""
                text: pill.priceText
                color: pill.inkColor
                font.pixelSize: 12
            }
            Item {
                // The white box is drawn narrower than the buttons on it, so each button keeps a
                // 48 × 48 touch target without making the pill much wider.
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.showQty || pill.reserveQty
                width: qtyRow.width - 2 * 8
                height: 48
                // Kept in the layout while the pill is off, but neither seen, tapped nor announced.
                opacity: pill.showQty ? 1 : 0
                enabled: pill.showQty

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 7
                    anchors.bottomMargin: 7
                    radius: 10
                    color: "white"
                }
                Row {
                    id: qtyRow
                    anchors.centerIn: parent

                    QtyButton {
                        objectName: pill.key + "Minus"
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: !pill.showQty
                        // A tap leaves the focus where it was; Tab still reaches the buttons.
                        focusPolicy: Qt.TabFocus
                        step: -1
                        color: Theme.red
                        onClicked: pill.qtyStep(-1)
                    }
                    Label {
                        objectName: pill.key + "Qty"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(implicitWidth, 14)
                        horizontalAlignment: Text.AlignHCenter
                        text: pill.qty
                        color: Theme.textDark
                        font.bold: true
                        font.pixelSize: 15
                    }
                    QtyButton {
                        objectName: pill.key + "Plus"
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: !pill.showQty
                        // A tap leaves the focus where it was; Tab still reaches the buttons.
                        focusPolicy: Qt.TabFocus
                        step: 1
                        color: Theme.plusGreen
                        onClicked: pill.qtyStep(1)
                    }
                }
            }
        }
    }
}
