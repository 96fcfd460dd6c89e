pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The "Management" tab: the back-office modules as tiles under six tabs. A tile opens its module
// as a full page above the shell; the chosen tab stays while the shell lives.
Item {
    id: page

    property ShellTab shellTab
    readonly property bool wide: management.isWide(ApplicationWindow.window ? ApplicationWindow.window.width : width)

    // Opens a module's page above the shell: its module page, or the settings or report screen.
    function open(moduleId) {
        const url = management.pageFor(moduleId)
        if (url === "")
            return
        const properties = management.opens(moduleId) === ManagementModel.ModulePage
                         ? { moduleId: moduleId, shellTab: page.shellTab } : {}
        ApplicationWindow.window.pushPage(url, properties)
    }

    objectName: "managementPage"

    ManagementModel {
        id: management
        objectName: "managementModel"
    }

    // One tab button; in the column it takes the column's width, in the strip 130.
    Component {
        id: tabButton

        ManageTabButton {
            required property int index
            required property string modelData

            objectName: "manageTab" + index
            width: page.wide ? (parent ? parent.width : 0) : 130
            height: page.wide ? 52 : 44
            label: Tr.t(modelData, Tr.revision).toUpperCase()
            selected: management.tab === index
            onClicked: management.tab = index
        }
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 6
        flow: page.wide ? GridLayout.LeftToRight : GridLayout.TopToBottom
        columnSpacing: 10
        rowSpacing: 8

        // Wide: the tabs in a column on the start side.
        Panel {
            objectName: "manageTabColumn"
            visible: page.wide
            padding: 6
            Layout.preferredWidth: 190
            Layout.alignment: Qt.AlignTop
            Layout.preferredHeight: tabColumn.implicitHeight + 12

            Column {
                id: tabColumn
                width: parent.width
                spacing: 4

                Repeater {
                    model: page.wide ? management.tabLabels : []
                    delegate: tabButton
                }
            }
        }

        // Narrow: the tabs in a strip above the grid that scrolls sideways.
        Panel {
            objectName: "manageTabStrip"
            visible: !page.wide
            padding: 6
            Layout.fillWidth: true
            Layout.preferredHeight: 44 + 12

            // A list view rather than a row in a flickable: it starts at the start edge on either
            // side (the first tab on the right in Farsi) and keeps the chosen tab in view.
            ListView {
                anchors.fill: parent
                orientation: ListView.Horizontal
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                spacing: 4
                model: page.wide ? [] : management.tabLabels
                currentIndex: management.tab
                delegate: tabButton
            }
        }

        Flickable {
            id: grid

            // The tiles' inner width, after the padding of 4 on each side.
            readonly property real inner: Math.max(0, width - 8)
            readonly property int columns: management.columnsFor(inner)
            readonly property real tileWidth: (inner - 12 * (columns - 1)) / columns

            objectName: "manageTiles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: tiles.height + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollBar.vertical: ScrollBar {}

            Grid {
                id: tiles
                x: 4
                y: 4
                columns: grid.columns
                spacing: 12

                Repeater {
                    model: management.tiles

                    ManageTile {
                        required property string moduleId
                        required property string moduleTitle
                        required property string moduleIcon

                        objectName: "tile_" + moduleId
                        width: grid.tileWidth
                        height: grid.tileWidth / 1.05
                        iconName: moduleIcon
                        title: Tr.t(moduleTitle, Tr.revision)
                        onTapped: page.open(moduleId)
                    }
                }
            }
        }

        EmptyState {
            visible: management.error !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            iconName: "error_outline"
            message: management.error
        }
    }
}
