pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One order in full, in a side panel, with the status changes its status allows. It shows the
// order it was opened with, not later reloads. A change that works closes the panel (the list
// shows the reloaded orders); one that fails shows its text in a red toast and the panel stays,
// so the operator can try again or close it.
SidePanelScaffold {
    id: viewer

    // The order (OrderListModel.order()); set once, when the panel opens.
    property var order

    // The window's toast, reached through this item (a model is not an item and has no window).
    function showToast(message, error) {
        ApplicationWindow.window.showToast(message, error)
    }

    objectName: "orderViewer"
    title: viewerModel.title

    OrderViewerModel {
        id: viewerModel

        objectName: "orderViewerModel"
        order: viewer.order
        commands: App
        revision: Tr.revision
        onSucceeded: if (viewer.panelHost) viewer.panelHost.finish(undefined)
        onFailed: message => viewer.showToast(message, true)
    }

    actions: [
        StatusButton { status: OrderViewerModel.Cancelled },
        StatusButton { status: OrderViewerModel.Accepted },
        StatusButton { status: OrderViewerModel.FoodReady },
        StatusButton { status: OrderViewerModel.Complete }
    ]

    Flickable {
        id: scroller

        objectName: "orderViewerBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body

            x: 18
            y: 18
            width: scroller.width - 36
            spacing: 0

            Flow {
                Layout.fillWidth: true
                spacing: 6

                OrderChip { text: viewerModel.source; tint: Theme.indigo }
                OrderChip { text: viewerModel.serviceText; tint: Theme.blueGrey }
                OrderChip {
                    objectName: "viewerStatus"
                    text: viewerModel.statusText
                    tint: viewerModel.statusColor
                }
            }
            BodyText {
                objectName: "viewerCustomer"
                Layout.topMargin: 12
                text: viewerModel.customerName
                color: Theme.textDark
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            BodyText {
                visible: viewerModel.phone !== ""
                Layout.topMargin: 4
                text: viewerModel.phone
                color: Theme.textDark
            }
            BodyText {
                visible: viewerModel.address !== ""
                Layout.topMargin: 4
                text: viewerModel.address
                color: Theme.grey
            }
            BodyText {
                objectName: "viewerCreated"
                Layout.topMargin: 4
                text: viewerModel.createdLine
                color: Theme.grey
                font.pixelSize: 13
            }
            BodyText {
                objectName: "viewerNote"
                visible: viewerModel.noteLine !== ""
                Layout.topMargin: 8
                text: viewerModel.noteLine
                color: Theme.noteText
            }
            Divider {}

            Repeater {
                model: viewerModel.lines

                delegate: RowLayout {
                    id: line

                    required property int index
                    required property var modelData

                    objectName: "viewerLine" + index
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.bottomMargin: 6
                    spacing: 0

                    Label {
                        objectName: "viewerLineQty" + line.index
                        Layout.alignment: Qt.AlignTop
                        // The gap after "2×" is a margin, not the text's trailing blanks: blanks
                        // would fall on the outer side when the line is laid out right to left.
                        Layout.rightMargin: 8
                        text: line.modelData.quantity.trim()
                        textFormat: Text.PlainText
                        color: Theme.textDark
                        font.bold: true
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 2

                        BodyText {
                            objectName: "viewerLineName" + line.index
                            text: line.modelData.name
                            color: Theme.textDark
                            font.weight: Font.DemiBold
                        }
                        BodyText {
                            visible: line.modelData.changes !== ""
                            text: line.modelData.changes
                            color: Theme.green
                            font.pixelSize: 12
                        }
                    }
                    Label {
                        Layout.alignment: Qt.AlignTop
                        Layout.leftMargin: 12
                        text: line.modelData.totalText
                        color: Theme.textDark
                    }
                }
            }

            Divider {}

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("Total", Tr.revision)
                    color: Theme.textDark
                    font.pixelSize: 18
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "viewerTotal"
                    text: viewerModel.totalText
                    color: Theme.red
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                }
            }
        }
    }

    // A status button, shown when the order's status offers its change.
    component StatusButton: ActionButton {
        required property int status
        readonly property var offer: {
            const actions = viewerModel.actions
            for (let i = 0; i < actions.length; ++i) {
                if (actions[i].status === status)
                    return actions[i]
            }
            return null
        }

        objectName: "statusButton" + status
        visible: offer !== null
        buttonHeight: 56
        label: offer ? offer.label : ""
        color: offer ? offer.color : Theme.grey
        onTapped: viewerModel.changeStatus(status)
    }

    component BodyText: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }

    component Divider: Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 28

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }
}
