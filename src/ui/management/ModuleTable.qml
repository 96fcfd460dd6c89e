import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// A module's records as a table that scrolls vertically: bold headings, one line per record with
// its cells in column order. Editable modules show selection boxes (never checked); tapping a row
// or its box asks for the record.
ListView {
    id: table

    property var columns: []
    property bool editable: false
    readonly property real boxWidth: editable ? 48 : 0
    readonly property real cellWidth: columns.length > 0 ? (width - boxWidth - 16) / columns.length : 0

    signal rowTapped(int rowKey)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    ScrollBar.vertical: ScrollBar {}

    header: Rectangle {
        z: 2
        width: table.width
        height: 48
        color: Theme.surface

        Row {
            id: cellRow
            x: 8 + table.boxWidth
            height: parent.height

            Repeater {
                model: table.columns

                Label {
                    required property string modelData

                    width: table.cellWidth
                    height: cellRow.height
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t(modelData, Tr.revision)
                    color: Theme.textDark
                    font.bold: true
                    elide: Text.ElideRight
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    delegate: Item {
        id: line

        required property int index
        required property int rowKey
        required property var cells

        objectName: "moduleRow" + index
        width: table.width
        height: 48

        // A tappable row for editable modules; a row that is only read otherwise.
        ItemDelegate {
            objectName: "moduleRowButton" + line.index
            anchors.fill: parent
            visible: table.editable
            focusPolicy: Qt.StrongFocus
            Accessible.name: line.cells.join(", ").trim() !== "" ? line.cells.join(", ") : Tr.t("Edit", Tr.revision)
            Accessible.onPressAction: clicked()
            onClicked: table.rowTapped(line.rowKey)
        }
        CheckBox {
            objectName: "moduleRowBox" + line.index
            visible: table.editable
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            checkable: false
            // The row itself is the control a keyboard or a screen reader uses; the box only shows
            // that rows can be picked, so it is one stop and one name, not two.
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            onClicked: table.rowTapped(line.rowKey)
        }
        Row {
            id: cellRow
            x: 8 + table.boxWidth
            height: parent.height

            Repeater {
                model: line.cells

                Label {
                    required property string modelData

                    width: table.cellWidth
                    height: cellRow.height
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    text: modelData
                    color: Theme.textDark
                    elide: Text.ElideRight
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }
}
