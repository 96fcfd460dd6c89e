pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The shell's header: brand and store, server and agent state, clock, refresh and the operator menu.
Rectangle {
    id: header

    required property ShellModel model
    readonly property bool narrow: Panels.isNarrow(ApplicationWindow.window ? ApplicationWindow.window.width : width)
    property date now: Formats.now()

    // Opens a full page above the shell.
    function openPage(component) {
        ApplicationWindow.window.pushPage(component, {})
    }

    objectName: "shellHeader"
    color: "white"
    implicitHeight: row.implicitHeight + 16

    Timer {
        // The clock may lag the real time by up to half a minute.
        interval: 30000
        running: true
        repeat: true
        onTriggered: header.now = Formats.now()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 0

        BrandLogo {
            size: 38
            logoAsset: Config.brand.logoAsset
            shortName: Config.brand.shortName
            primaryColor: Config.brand.primaryColor
            accentColor: Config.brand.accentColor
        }

        Item { implicitWidth: 10 }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "shellTitle"
                Layout.fillWidth: true
                text: header.model.title
                font.pixelSize: 18
                font.weight: Font.Bold
                color: Theme.textDark
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }

            Flow {
                objectName: "statusDots"
                visible: !header.narrow
                Layout.fillWidth: true
                spacing: 14

                StatusDot {
                    objectName: "serverDot"
                    color: header.model.serverColor
                    label: header.model.serverLabel
                }
                StatusDot {
                    objectName: "agentDot"
                    color: header.model.agentColor
                    label: header.model.agentLabel
                }
            }
        }

        Item {
            visible: Session.busy
            implicitWidth: 34
            implicitHeight: 34

            BusyIndicator {
                anchors.centerIn: parent
                width: 18
                height: 18
                padding: 0
                running: Session.busy
            }
        }

        Label {
            objectName: "shellClock"
            visible: !header.narrow
            text: Formats.dateTimeOf(header.now)
            color: Theme.grey
            Layout.leftMargin: 8
            Layout.rightMargin: 4
        }

        ToolButton {
            objectName: "refreshButton"
            implicitWidth: 48
            implicitHeight: 48
            contentItem: MaterialIcon { name: "sync"; color: Theme.textDark }
            ToolTip.visible: hovered
            ToolTip.text: Tr.t("Refresh", Tr.revision)
            onClicked: header.model.refresh()
        }

        ToolButton {
            id: operatorButton
            objectName: "operatorButton"
            implicitHeight: 48
            leftPadding: 6
            rightPadding: 6
            ToolTip.visible: hovered && Session.operatorName !== ""
            ToolTip.text: Session.operatorName
            onClicked: operatorMenu.open()

            contentItem: RowLayout {
                spacing: 0

                Rectangle {
                    implicitWidth: 32
                    implicitHeight: 32
                    radius: 16
                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "person"
                        size: 20
                        color: Theme.primary
                    }
                }
                Label {
                    objectName: "operatorName"
                    visible: !header.narrow
                    Layout.leftMargin: 6
                    text: Session.operatorName
                    font.weight: Font.DemiBold
                    color: Theme.textDark
                    Layout.maximumWidth: 180
                    elide: Text.ElideRight
                }
                MaterialIcon {
                    name: "arrow_drop_down"
                    color: Theme.textDark
                }
            }

            Menu {
                id: operatorMenu
                objectName: "operatorMenu"
                y: operatorButton.height
                x: operatorButton.mirrored ? 0 : operatorButton.width - width

                MenuItem {
                    text: Session.operatorName
                    enabled: false
                    height: 48
                }
                // The report and the settings open from here until the management screen offers
                // them as tiles.
                MenuItem {
                    objectName: "reportsItem"
                    text: Tr.t("Sales overview", Tr.revision)
                    height: 48
                    onTriggered: header.openPage(reportsPage)
                }
                MenuItem {
                    objectName: "settingsItem"
                    text: Tr.t("Settings", Tr.revision)
                    height: 48
                    onTriggered: header.openPage(settingsPage)
                }
                MenuSeparator {}
                MenuItem { text: "English"; height: 48; onTriggered: header.model.chooseLanguage("en") }
                MenuItem { text: "فارسی"; height: 48; onTriggered: header.model.chooseLanguage("fa") }
                MenuItem { text: "العربية"; height: 48; onTriggered: header.model.chooseLanguage("ar") }
                MenuItem {
                    objectName: "signOutItem"
                    text: Tr.t("Sign out", Tr.revision)
                    height: 48
                    onTriggered: header.model.signOut()
                }
            }
        }
    }

    Component {
        id: reportsPage
        ReportsPage {}
    }

    Component {
        id: settingsPage
        SettingsPage {}
    }
}
