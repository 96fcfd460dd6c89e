import QtQuick
import QtQuick.Controls.Material
import Olvento

// One table on the floor: a raised block in its state's colour, shaped by its kind (circle,
// rounded square, wide rectangle, small circle), placed by its fractions of the floor area and
// kept inside it. It shows the name, and but for a stool the seats and any open amount.
AbstractButton {
    id: block

    required property int index
    required property string tableId
    required property string name
    required property color blockColor
    required property int shape
    required property real fractionX
    required property real fractionY
    required property real radius
    required property bool stool
    required property string seatsText
    required property string openTotalText
    required property string description
    required property real areaWidth
    required property real areaHeight
    required property TablesModel floorModel

    readonly property rect box: floorModel.placement(fractionX, fractionY, shape, areaWidth, areaHeight)

    objectName: "table_" + tableId
    x: box.x
    y: box.y
    width: box.width
    height: box.height
    text: name
    Accessible.name: name
    Accessible.description: description
    Accessible.onPressAction: block.clicked()
    focusPolicy: Qt.StrongFocus

    background: Item {
        // Elevation: a soft shadow under the block.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: block.radius
            color: Theme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: block.radius
            color: block.blockColor
        }
        // The press shade follows the rounded shape.
        Rectangle {
            anchors.fill: parent
            radius: block.radius
            color: "white"
            opacity: block.pressed ? 0.24 : (block.hovered ? 0.1 : 0)
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 8
            spacing: 0

            Label {
                objectName: "tableName_" + block.tableId
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: block.name
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: block.stool ? 14 : 20
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                objectName: "tableSeats_" + block.tableId
                visible: !block.stool
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: block.seatsText
                color: "white"
                opacity: 0.7
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                objectName: "tableAmount_" + block.tableId
                visible: block.openTotalText !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: block.openTotalText
                color: "white"
                font.pixelSize: 12
                font.bold: true
            }
        }
    }
}
