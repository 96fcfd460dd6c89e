pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The working frame of a session: header, the selected tab's screen, the tab bar. All four tab
// screens live as long as the shell, so each keeps its filters and selections while hidden.
Page {
    id: shell

    // The window's toast, reached through this item (a model is not an item and has no window).
    function showToast(message, error) {
        ApplicationWindow.window.showToast(message, error)
    }

    objectName: "homeShell"
    background: Rectangle { color: Theme.background }

    ShellTab {
        id: shellTab
        objectName: "shellTab"
    }

    ShellModel {
        id: shellModel
        session: Session
        config: Config
        agent: Agent
        commands: App
        onFailed: message => shell.showToast(message, true)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ShellHeader {
            Layout.fillWidth: true
            model: shellModel
        }

        StackLayout {
            objectName: "tabArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: shellTab.index

            SalesPage { sheetLayer: shell }
            OrdersPage {}
            TablesPage { shellTab: shellTab }
            TabPlaceholder { title: "Management"; iconName: "dashboard_customize"; shellTab: shellTab }
        }

        ShellTabs {
            Layout.fillWidth: true
            model: shellModel
            shellTab: shellTab
        }
    }
}
