pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One basket line: minus, quantity, plus, what it is, and its amount. Swiping it from the end
// edge toward the start removes it.
SwipeDelegate {
    id: line

    required property BasketModel basket
    required property int index
    required property string lineKey
    required property string name
    required property string sizeName
    required property int qty
    required property string amountText
    required property var removed
    required property var added
    required property string note

    // Product and add-on names are shown as text, never as markup.
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
    }

    function unbroken(text) {
        return escaped(text).replace(/ /g, "&nbsp;")
    }

    objectName: "basketLine" + index
    padding: 0
    topPadding: 8
    bottomPadding: 8
    leftPadding: 8
    rightPadding: 12
    hoverEnabled: false
    // A tap on the line itself does nothing, so Tab goes straight to its buttons; a screen reader
    // reads the line as one row.
    focusPolicy: Qt.NoFocus
    Accessible.name: line.qty + " \u00D7 " + line.name + (line.sizeName === "" ? "" : " " + line.sizeName)
    Accessible.description: line.amountText

    // The delete side sits at the end edge: the right, or the left when written right to left.
    swipe.right: mirrored ? null : deleteSide
    swipe.left: mirrored ? deleteSide : null
    swipe.onCompleted: basket.remove(index)

    Component {
        id: deleteSide

        Rectangle {
            id: side

            anchors.fill: parent
            color: Theme.red
            // Goes with the line it was made for (the toolkit leaves it without an owner).
            Component.onCompleted: Ownership.adopt(side, line)

            MaterialIcon {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                name: "delete"
                color: "white"
            }
        }
    }

    background: Rectangle {
        color: "white"

        Rectangle {
            // The divider between this line and the one above.
            visible: line.index > 0
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    contentItem: RowLayout {
        spacing: 0

        QtyButton {
            objectName: "lineMinus" + line.index
            Layout.alignment: Qt.AlignTop
            step: -1
            filled: true
            color: Theme.red
            onClicked: line.basket.changeQty(line.index, -1)
        }
        Label {
            objectName: "lineQty" + line.index
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 10
            Layout.minimumWidth: 22
            horizontalAlignment: Text.AlignHCenter
            text: line.qty
            color: Theme.textDark
            font.pixelSize: 18
            font.bold: true
        }
        QtyButton {
            objectName: "linePlus" + line.index
            Layout.alignment: Qt.AlignTop
            step: 1
            filled: true
            color: Theme.green
            onClicked: line.basket.changeQty(line.index, 1)
        }

        ColumnLayout {
            // Takes whatever width the buttons and the amount leave.
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 12
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            spacing: 3

            Label {
                objectName: "lineName" + line.index
                Layout.fillWidth: true
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                // Set, so that it mirrors: Latin names sit at the start edge in Farsi and Arabic too.
                horizontalAlignment: Text.AlignLeft
                color: Theme.textDark
                font.pixelSize: 14
                text: "<b>" + line.escaped(line.name) + "</b>"
                      + (line.sizeName === "" ? ""
                         : "&nbsp;&nbsp;<font color=\"" + Theme.grey + "\"><small>" + line.escaped(line.sizeName) + "</small></font>")
            }
            Label {
                // Removed add-ons in red, then added ones in green, wrapping between items only.
                objectName: "lineChanges" + line.index
                Layout.fillWidth: true
                visible: line.removed.length > 0 || line.added.length > 0
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 12
                lineHeight: 1.15
                text: line.removed.map(name => "<font color=\"" + Theme.red + "\">-" + line.unbroken(name) + "</font>")
                      .concat(line.added.map(added => "<font color=\"" + Theme.successText + "\"><b>+" + line.unbroken(added) + "</b></font>"))
                      .join("&nbsp; ")
            }
            Label {
                Layout.fillWidth: true
                visible: line.note !== ""
                text: "📝 " + line.note
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: Theme.noteText
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        Label {
            objectName: "lineAmount" + line.index
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 12
            text: line.amountText
            color: Theme.red
            font.bold: true
            font.pixelSize: 14
        }
    }
}
