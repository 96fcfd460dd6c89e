pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The customer of the basket, in a side panel. "Save" closes it with the three texts exactly as
// typed; "Cancel", the close button or a tap outside close it with nothing.
SidePanelScaffold {
    id: editor

    property string phone
    property string name
    property string address

    function save() {
        if (editor.panelHost)
            editor.panelHost.finish({ name: nameField.text, phone: phoneField.text, address: addressField.text })
    }

    objectName: "customerEditor"
    title: Tr.t("Customer", Tr.revision)

    // Typing starts at once, in the first field.
    Connections {
        target: editor.panelHost
        function onOpened() { phoneField.forceActiveFocus() }
    }

    actions: [
        Button {
            objectName: "customerCancel"
            Accessible.onPressAction: clicked()
            flat: true
            text: Tr.t("Cancel", Tr.revision)
            implicitHeight: 48
            onClicked: if (editor.panelHost) editor.panelHost.finish(undefined)
        },
        Button {
            objectName: "customerSave"
            Accessible.onPressAction: clicked()
            highlighted: true
            text: Tr.t("Save", Tr.revision)
            implicitHeight: 48
            onClicked: editor.save()
        }
    ]

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: fields.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: fields

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 6

            FieldLabel { text: Tr.t("Phone", Tr.revision) }
            CustomerField {
                id: phoneField
                objectName: "customerPhone"
                iconName: "phone"
                Accessible.name: Tr.t("Phone", Tr.revision)
                text: editor.phone
                inputMethodHints: Qt.ImhDialableCharactersOnly
            }
            FieldLabel { text: Tr.t("Name", Tr.revision) }
            CustomerField {
                id: nameField
                objectName: "customerName"
                iconName: "person"
                Accessible.name: Tr.t("Name", Tr.revision)
                text: editor.name
            }
            FieldLabel { text: Tr.t("Address", Tr.revision) }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(76, addressField.implicitHeight)
                radius: 10
                color: "white"
                border.width: addressField.activeFocus ? 2 : 1
                border.color: addressField.activeFocus ? addressField.Material.primary : Theme.fieldBorder

                MaterialIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.top: parent.top
                    anchors.topMargin: 14
                    name: "home"
                    size: 20
                    color: addressField.activeFocus ? addressField.Material.primary : Theme.grey
                }
                TextArea {
                    id: addressField

                    objectName: "customerAddress"
                    anchors.fill: parent
                    text: editor.address
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    inputMethodHints: Qt.ImhMultiLine
                    Accessible.name: Tr.t("Address", Tr.revision)
                    leftPadding: mirrored ? 12 : 42
                    rightPadding: mirrored ? 42 : 12
                    topPadding: 14
                    bottomPadding: 10
                    background: null
                }
            }
        }
    }

    component FieldLabel: Label {
        Layout.topMargin: 6
        color: Theme.textMedium
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    component CustomerField: TextField {
        id: field

        property string iconName

        Layout.fillWidth: true
        Layout.preferredHeight: 52
        leftPadding: mirrored ? 12 : 42
        rightPadding: mirrored ? 42 : 12
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        // Enter saves, as "Save" does (the address takes Enter as a new line).
        onAccepted: editor.save()

        background: Rectangle {
            radius: 10
            color: "white"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? field.Material.primary : Theme.fieldBorder
        }

        MaterialIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: field.iconName
            size: 20
            color: field.activeFocus ? field.Material.primary : Theme.grey
        }
    }
}
