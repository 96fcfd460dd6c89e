import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One back-office module as a page: its records in a searchable table and, for modules with a
// form, the record editor in a side panel. Everything changed here stays on this page.
PageScaffold {
    id: page

    property string moduleId
    property ShellTab shellTab

    // "Add New" (rowKey -1) or a tapped row: the record editor in a side panel. "Save" writes into
    // the page's rows; the editor checks that the page is still there.
    function edit(rowKey) {
        const editor = pageModel.edit(rowKey)
        if (!editor)
            return
        ApplicationWindow.window.showSidePanel(editorPanel, { editor: editor }, 0.42, result => {
            if (result === true)
                editor.save()
        })
    }

    // The confirmation of a saved record. (The window is reached through the page: the attached
    // ApplicationWindow is there only for items, not for the model that reports the save.)
    function confirm(message) {
        ApplicationWindow.window.showToast(message, false)
    }

    objectName: "modulePage"
    title: Tr.t(pageModel.title, Tr.revision)
    iconName: pageModel.icon
    backObjectName: "moduleBack"
    titleObjectName: "moduleTitle"
    onBackRequested: ApplicationWindow.window.popPage(undefined)

    ModulePageModel {
        id: pageModel
        objectName: "modulePageModel"
        state: App
        moduleId: page.moduleId
        onSaved: message => page.confirm(message)
    }

    Component {
        id: editorPanel
        RecordEditorPanel {}
    }

    actions: Component {
        RowLayout {
            spacing: 8

            TextField {
                id: search

                objectName: "moduleSearch"
                Layout.preferredWidth: 220
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                text: pageModel.query
                placeholderText: Tr.t("Search", Tr.revision)
                Accessible.name: Tr.t("Search", Tr.revision)
                leftPadding: mirrored ? 12 : 40
                rightPadding: mirrored ? 40 : 12
                selectByMouse: true
                onTextEdited: pageModel.query = text

                MaterialIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: Theme.grey
                }
            }
            ActionButton {
                objectName: "moduleAdd"
                visible: pageModel.editable
                Layout.margins: 6
                label: Tr.t("Add New", Tr.revision)
                iconName: "add"
                buttonHeight: 44
                expand: false
                onTapped: page.edit(-1)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 4
            spacing: 12

            Label {
                objectName: "moduleInfo"
                Layout.fillWidth: true
                text: pageModel.infoLine
                color: Theme.grey
                font.pixelSize: 12
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            // Changes here never reach the back office; the page says so, so that nobody takes a
            // saved row for a saved record.
            Row {
                objectName: "moduleLocalMark"
                spacing: 4

                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "cloud_off"
                    size: 14
                    color: Theme.orange
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("Not saved to the back office", Tr.revision)
                    color: Theme.orange
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }

        Panel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 0

            ModuleTable {
                objectName: "moduleTable"
                anchors.fill: parent
                visible: pageModel.columns.length > 0 && pageModel.rows.count > 0
                model: pageModel.rows
                columns: pageModel.columns
                editable: pageModel.editable
                onRowTapped: rowKey => page.edit(rowKey)
            }
            EmptyState {
                objectName: "moduleEmpty"
                anchors.fill: parent
                visible: !(pageModel.columns.length > 0 && pageModel.rows.count > 0)
                iconName: pageModel.error !== "" ? "error_outline" : pageModel.icon
                message: pageModel.error !== "" ? pageModel.error : Tr.t("No items yet", Tr.revision)
            }
        }
    }
}
