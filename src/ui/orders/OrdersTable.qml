pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Olvento

// The wide layout's orders: a heading row over a scrolling list of order rows. Columns share the
// width by weight (No. 2, Created 2, Customer 4, Source 3, Type 3, Status 3, Payment 2, Phone 3,
// Total 2), each cell with 6 of padding either side. From the start edge in every language.
Item {
    id: table

    required property OrderListModel orders
    // Whether this layout is the one in use: only then does it hold rows.
    property bool active: true

    signal open(int row)

    readonly property real weightSum: 24

    objectName: "ordersTable"

    Rectangle {
        id: heading

        objectName: "ordersHeading"
        width: parent.width
        height: headingRow.height + 20
        color: Theme.headingFill
        // The panel's rounded top shows above the heading.
        radius: 12

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Row {
            id: headingRow

            x: 8
            y: 10
            width: parent.width - 16
            height: 20

            HeadingCell { weight: 2; text: "No." }
            HeadingCell { weight: 2; text: Tr.t("Created", Tr.revision) }
            HeadingCell { weight: 4; text: Tr.t("Customer", Tr.revision) }
            HeadingCell { weight: 3; text: Tr.t("Source", Tr.revision) }
            HeadingCell { weight: 3; text: Tr.t("Type", Tr.revision) }
            HeadingCell { weight: 3; text: Tr.t("Status", Tr.revision) }
            HeadingCell { weight: 2; text: Tr.t("Payment", Tr.revision) }
            HeadingCell { weight: 3; text: Tr.t("Phone", Tr.revision) }
            HeadingCell { weight: 2; text: Tr.t("Total", Tr.revision); alignEnd: true }
        }
    }

    Rectangle {
        anchors.top: heading.bottom
        width: parent.width
        height: 1
        color: Theme.divider
    }

    ListView {
        id: rows

        objectName: "ordersTableRows"
        anchors.top: heading.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: table.active ? table.orders : null
        ScrollBar.vertical: ScrollBar {}

        delegate: AbstractButton {
            id: orderRow

            required property int index
            required property string orderId
            required property string numberText
            required property string title
            required property string timeText
            required property string customerName
            required property string source
            required property string serviceText
            required property string statusText
            required property color statusColor
            required property string paymentMethod
            required property string phone
            required property string totalText

            objectName: "orderRow_" + orderId
            width: rows.width
            implicitHeight: 24 + Math.max(20, cells.implicitHeight)
            text: title
            // A screen reader says the title, then what the other columns show.
            Accessible.name: title
            Accessible.description: [timeText, source, serviceText, statusText, paymentMethod, phone, totalText]
                                    .filter(part => part !== "").join(", ")
            Accessible.onPressAction: orderRow.clicked()
            focusPolicy: Qt.StrongFocus
            onClicked: table.open(index)

            background: Rectangle {
                color: orderRow.pressed ? Theme.mutedFill : (orderRow.hovered ? Theme.headingFill : "transparent")

                Rectangle {
                    visible: orderRow.index < rows.count - 1
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.divider
                }
            }

            contentItem: Item {
                Row {
                    id: cells

                    x: 8
                    width: parent.width - 16
                    anchors.verticalCenter: parent.verticalCenter

                    TextCell { weight: 2; text: orderRow.numberText; font.bold: true }
                    TextCell { weight: 2; text: orderRow.timeText }
                    TextCell { weight: 4; text: orderRow.customerName }
                    ChipCell { weight: 3; text: orderRow.source; tint: Theme.indigo }
                    ChipCell { weight: 3; text: orderRow.serviceText; tint: Theme.blueGrey }
                    ChipCell {
                        weight: 3
                        text: orderRow.statusText
                        tint: orderRow.statusColor
                        chipName: "rowStatus_" + orderRow.orderId
                    }
                    TextCell { weight: 2; text: orderRow.paymentMethod }
                    TextCell { weight: 3; text: orderRow.phone; color: Theme.grey }
                    TextCell {
                        weight: 2
                        text: orderRow.totalText
                        color: Theme.red
                        font.bold: true
                        horizontalAlignment: Text.AlignRight
                    }
                }
            }
        }
    }

    component HeadingCell: Label {
        property real weight
        property bool alignEnd: false

        width: headingRow.width * weight / table.weightSum
        height: parent.height
        leftPadding: 6
        rightPadding: 6
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: alignEnd ? Text.AlignRight : Text.AlignLeft
        color: Theme.grey
        font.pixelSize: 13
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    component TextCell: Label {
        property real weight

        width: (table.width - 16) * weight / table.weightSum
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 6
        rightPadding: 6
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: Theme.textDark
        font.pixelSize: 14
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    component ChipCell: Item {
        property real weight
        property alias text: chip.text
        property alias tint: chip.tint
        property alias chipName: chip.objectName

        width: (table.width - 16) * weight / table.weightSum
        height: chip.height
        anchors.verticalCenter: parent.verticalCenter

        OrderChip {
            id: chip

            // At the start edge, no wider than the cell.
            anchors.left: parent.left
            anchors.leftMargin: 6
            width: Math.min(implicitWidth, parent.width - 12)
        }
    }
}
