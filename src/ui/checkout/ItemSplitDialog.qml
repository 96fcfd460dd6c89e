pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// "Split by item": pick a guest, tap the lines that guest had. "Start" hands each guest's amount to
// the checkout, which collects them as shares, Guest 1 first.
Dialog {
    id: dialog

    required property CheckoutModel checkout

    function ask() {
        split.prepare()
        open()
    }

    objectName: "itemSplitDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(720, parent ? parent.width - 24 : 720)
    // As tall as its lines need, up to the window; the lines scroll beyond that.
    height: Math.min(implicitHeight, parent ? parent.height - 48 : 760)
    modal: true
    title: Tr.t("Split by item", Tr.revision)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    ItemSplitModel {
        id: split
        objectName: "itemSplitModel"
        cart: Basket
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Flow {
            objectName: "splitGuests"
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: split.guests

                AbstractButton {
                    id: guest

                    required property var modelData
                    required property int index
                    readonly property bool chosen: split.selectedGuest === index

                    objectName: "splitGuest" + index
                    width: 112
                    height: 56
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData.name + ", " + modelData.share
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.onPressAction: guest.clicked()
                    onClicked: split.selectedGuest = index

                    background: Rectangle {
                        radius: 10
                        color: guest.chosen ? Config.brand.primaryColor : "white"
                        border.width: guest.chosen ? 0 : (guest.modelData.empty ? 2 : 1)
                        border.color: guest.modelData.empty ? Theme.orange : Theme.divider
                    }
                    contentItem: Column {
                        topPadding: 6

                        Label {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: guest.modelData.name
                            color: guest.chosen ? "white" : Theme.textDark
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Label {
                            objectName: "splitGuestShare" + guest.index
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: guest.modelData.share
                            color: guest.chosen ? "white" : Theme.textDark
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }
                }
            }
            Button {
                objectName: "splitAddGuest"
                height: 56
                flat: true
                text: Tr.t("Add guest", Tr.revision)
                Accessible.onPressAction: clicked()
                onClicked: split.addGuest()
            }
            Button {
                objectName: "splitRemoveGuest"
                height: 56
                flat: true
                enabled: split.canRemoveGuest
                text: Tr.t("Remove guest", Tr.revision)
                Accessible.onPressAction: if (enabled) clicked()
                onClicked: split.removeGuest()
            }
        }

        Label {
            objectName: "splitHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: Tr.t("Tap items to give them to %1", Tr.revision).arg(split.selectedName)
            color: Theme.textMedium
            font.pixelSize: 14
        }

        ListView {
            id: lineList
            objectName: "splitLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            spacing: 6
            model: split.lines
            ScrollBar.vertical: ScrollBar {}

            delegate: RowLayout {
                id: lineRow

                required property var modelData
                required property int index

                width: ListView.view.width
                spacing: 4

                AbstractButton {
                    id: lineButton
                    objectName: "splitLine" + lineRow.index
                    Layout.fillWidth: true
                    implicitHeight: Math.max(52, implicitContentHeight + 16)
                    focusPolicy: Qt.StrongFocus
                    enabled: lineRow.modelData.left > 0
                    Accessible.name: lineRow.modelData.qty + lineRow.modelData.name + ", " + lineRow.modelData.owners
                    Accessible.onPressAction: if (lineButton.enabled) lineButton.clicked()
                    onClicked: split.giveOne(lineRow.index)

                    background: Rectangle {
                        radius: 10
                        color: lineRow.modelData.held > 0 ? Theme.successFill : "white"
                        border.width: 1
                        border.color: lineRow.modelData.left > 0 ? Theme.orange : Theme.divider

                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: "black"
                            opacity: lineButton.pressed ? 0.08 : 0
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 8

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.leftMargin: 12
                            spacing: 0

                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                text: lineRow.modelData.qty + lineRow.modelData.name
                                color: Theme.textDark
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            Label {
                                objectName: "splitLineOwners" + lineRow.index
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                text: lineRow.modelData.owners
                                color: lineRow.modelData.left > 0 ? Theme.orange : Theme.textMedium
                                font.pixelSize: 13
                            }
                        }
                        Label {
                            Layout.rightMargin: 12
                            Layout.minimumWidth: implicitWidth
                            text: lineRow.modelData.amount
                            color: Theme.textDark
                            font.pixelSize: 15
                            font.bold: true
                        }
                    }
                }
                ToolButton {
                    id: allButton
                    objectName: "splitLineAll" + lineRow.index
                    enabled: lineRow.modelData.left > 0
                    contentItem: MaterialIcon {
                        name: "done_all"
                        size: 22
                        color: allButton.enabled ? Theme.textDark : Theme.faintIcon
                    }
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: Tr.t("All to %1", Tr.revision).arg(split.selectedName) + ": " + lineRow.modelData.name
                    Accessible.onPressAction: if (enabled) clicked()
                    onClicked: split.giveRest(lineRow.index)
                }
                ToolButton {
                    id: backButton
                    objectName: "splitLineBack" + lineRow.index
                    enabled: lineRow.modelData.held > 0
                    contentItem: MaterialIcon {
                        name: "remove_circle_outline"
                        size: 22
                        color: backButton.enabled ? Theme.textDark : Theme.faintIcon
                    }
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: Tr.t("One back from %1", Tr.revision).arg(split.selectedName) + ": " + lineRow.modelData.name
                    Accessible.onPressAction: if (enabled) clicked()
                    onClicked: split.takeOne(lineRow.index)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "splitStatus"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: split.statusText
                color: split.canStart ? Theme.successText : Theme.orange
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Button {
                objectName: "splitRest"
                // The words of the button are kept whole; the status beside it wraps.
                Layout.minimumWidth: implicitWidth
                visible: split.hasLeft
                flat: true
                text: Tr.t("The rest to %1", Tr.revision).arg(split.selectedName)
                Accessible.onPressAction: clicked()
                onClicked: split.giveEverythingLeft()
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight

        Button {
            objectName: "splitCancel"
            Accessible.onPressAction: clicked()
            flat: true
            text: Tr.t("Cancel", Tr.revision)
            onClicked: dialog.close()
        }
        Button {
            objectName: "splitStart"
            Accessible.onPressAction: if (enabled) clicked()
            flat: true
            enabled: split.canStart && dialog.checkout.canSplitByItem
            text: Tr.t("Start", Tr.revision)
            onClicked: {
                if (dialog.checkout.startSplitByItem(split))
                    dialog.close()
            }
        }
    }
}
