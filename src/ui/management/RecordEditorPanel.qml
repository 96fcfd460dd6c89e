pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The record editor of a module page, in a side panel: one input per field. "Save" closes the
// panel with true (the page then writes the row), "Delete" removes the row at once and closes with
// false, "Cancel" closes with false; the row is untouched until "Save".
SidePanelScaffold {
    id: panel

    // Given by the page when the panel opens.
    property RecordEditor editor

    objectName: "recordEditor"
    title: editor ? Tr.t(editor.newRecord ? "Add New" : "Edit", Tr.revision) + " · " + Tr.t(editor.moduleTitle, Tr.revision)
                  : ""

    actions: [
        ActionButton {
            objectName: "editorDelete"
            visible: panel.editor !== null && !panel.editor.newRecord
            label: Tr.t("Delete", Tr.revision)
            color: Theme.red
            onTapped: {
                panel.editor.remove()
                if (panel.panelHost)
                    panel.panelHost.finish(false)
            }
        },
        Button {
            objectName: "editorCancel"
            text: Tr.t("Cancel", Tr.revision)
            implicitHeight: 56
            flat: true
            Accessible.onPressAction: clicked()
            onClicked: if (panel.panelHost) panel.panelHost.finish(false)

            background: Rectangle {
                radius: 10
                color: parent.pressed ? Theme.outlinedPressedFill : "white"
                border.width: 1
                border.color: Theme.outline
            }
        },
        ActionButton {
            objectName: "editorSave"
            label: Tr.t("Save", Tr.revision)
            color: Theme.green
            onTapped: if (panel.panelHost) panel.panelHost.finish(true)
        }
    ]

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: inputs.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: inputs

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14

            Repeater {
                model: panel.editor ? panel.editor.fields : []

                RecordInput {
                    width: inputs.width
                    editor: panel.editor
                }
            }
        }
    }
}
