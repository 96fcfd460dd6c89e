import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// Configures one product before it goes into the basket: size, add-ons with quantities and a note.
// Opened with pushPage(component, { productId, service }); closes with popPage(selection), a
// QVariant holding the ItemSelection, or popPage(undefined) when cancelled.
PageScaffold {
    id: page

    property string productId
    property int service
    // The note outlives a switch between the one- and two-column layouts.
    property string noteText
    readonly property bool wide: details.isWide(width)

    // The window's operations, reached through the page: the attached ApplicationWindow is only
    // there for items, not for the models and dialogs that call these.
    function showError(message) {
        ApplicationWindow.window.showToast(message, true)
    }

    function close(result) {
        ApplicationWindow.window.popPage(result)
    }

    function hideToast() {
        ApplicationWindow.window.hideToast()
    }

    function cancel() {
        page.close(undefined)
    }

    objectName: "itemDetailsPage"
    title: details.productName
    backObjectName: "detailsBack"
    titleObjectName: "detailsTitle"
    actions: detailsActions
    onBackRequested: cancel()

    ItemDetailsModel {
        id: details
        objectName: "itemDetailsModel"
        session: Session
        primaryColor: Config.brand.primaryColor
        productId: page.productId
        service: page.service
        onRefused: message => page.showError(message)
        // Added: a refusal still showing (a required choice missing) no longer holds.
        onAccepted: selection => {
            page.hideToast()
            page.close(selection)
        }
    }

    Component {
        id: detailsActions

        RowLayout {
            spacing: 8

            Label {
                objectName: "detailsPrice"
                Layout.fillWidth: page.compact
                // The amount stays left to right inside a right-to-left sentence.
                text: Tr.t("Price", Tr.revision) + ": \u200E" + details.priceText + "\u200E"
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                color: Theme.textDark
                horizontalAlignment: Text.AlignLeft
            }
            Button {
                objectName: "detailsCancel"
                Accessible.onPressAction: clicked()
                flat: true
                implicitHeight: 48
                text: Tr.t("Cancel", Tr.revision)
                onClicked: page.cancel()
            }
            ActionButton {
                objectName: "addToBasket"
                expand: false
                buttonHeight: 48
                color: Theme.primary
                label: Tr.t("Add to Basket", Tr.revision)
                onTapped: details.add(page.noteText)
            }
        }
    }

    Loader {
        anchors.fill: parent
        anchors.margins: 8
        sourceComponent: page.wide ? twoColumns : oneColumn
    }

    // 900 wide and more: size and note in a 320-wide start column, the groups beside it.
    Component {
        id: twoColumns

        RowLayout {
            spacing: 8

            ScrollView {
                objectName: "detailsStartColumn"
                Layout.preferredWidth: 320
                Layout.fillHeight: true
                contentWidth: availableWidth

                Column {
                    width: parent.width
                    Loader { width: parent.width; active: details.hasSizeChoice; visible: active; sourceComponent: sizePanel }
                    Loader { width: parent.width; sourceComponent: notePanel }
                }
            }
            ScrollView {
                objectName: "detailsGroupColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth

                Column {
                    width: parent.width
                    Repeater { model: details.groups; delegate: groupPanel }
                }
            }
        }
    }

    // Narrower: one list, the note last.
    Component {
        id: oneColumn

        ScrollView {
            objectName: "detailsSingleColumn"
            contentWidth: availableWidth

            Column {
                width: parent.width
                Loader { width: parent.width; active: details.hasSizeChoice; visible: active; sourceComponent: sizePanel }
                Repeater { model: details.groups; delegate: groupPanel }
                Loader { width: parent.width; sourceComponent: notePanel }
            }
        }
    }

    Component {
        id: sizePanel

        ItemDetailsGroupPanel {
            objectName: "sizePanel"
            title: Tr.t("Size", Tr.revision)

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: details.sizes

                    ItemDetailsPill {
                        required property var modelData
                        objectName: "size_" + modelData.id
                        key: objectName
                        label: modelData.name
                        selected: details.selectedSizeId === modelData.id
                        color: Theme.sizePill
                        selectedTextColor: "black"
                        onClicked: details.selectSize(modelData.id)
                    }
                }
            }
        }
    }

    Component {
        id: notePanel

        ItemDetailsGroupPanel {
            objectName: "notePanel"
            title: Tr.t("Note", Tr.revision)

            TextArea {
                id: noteField
                objectName: "noteField"
                width: parent.width
                // Room for three lines.
                height: Math.max(implicitHeight, 3 * Math.ceil(font.pixelSize * 1.45) + topPadding + bottomPadding)
                placeholderText: Tr.t("Your note...", Tr.revision)
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                topPadding: 10
                bottomPadding: 10
                leftPadding: 12
                rightPadding: 12
                text: page.noteText
                onTextChanged: page.noteText = text
                Accessible.name: Tr.t("Note", Tr.revision)
                background: Rectangle {
                    radius: 10
                    color: "white"
                    border.width: noteField.activeFocus ? 2 : 1
                    border.color: noteField.activeFocus ? noteField.Material.primary : Theme.fieldBorder
                }
            }
        }
    }

    Component {
        id: groupPanel

        ItemDetailsGroupPanel {
            id: group

            required property var modelData
            required property int index

            objectName: "group_" + modelData.id
            width: parent ? parent.width : 0
            title: modelData.name
            subtitle: details.subtitle(index, Tr.revision)
            highlighted: details.missingGroupId === modelData.id

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: group.modelData.addons

                    ItemDetailsPill {
                        required property int index
                        required property string addonId
                        required property string addonName
                        required property color addonColor
                        required property bool addonOn
                        required property int addonQty
                        required property string addonPrice

                        objectName: "addon_" + group.modelData.id + "_" + addonId
                        key: objectName
                        label: addonName
                        priceText: addonPrice
                        selected: addonOn
                        color: addonColor
                        qty: addonQty
                        selectedTextColor: "white"
                        showQty: group.modelData.multiple && selected
                        reserveQty: group.modelData.multiple
                        onClicked: details.tap(group.index, index)
                        onQtyStep: delta => details.step(group.index, index, delta)
                    }
                }
            }
        }
    }
}
