pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The shell's header: brand and store, server and agent state, clock, refresh and the operator menu.
Rectangle {
    id: header

    required property ShellModel model
    // The orders the back office does not have yet, for the indicator.
    required property QueueModel queue

    // The indicator was tapped: the queue page opens.
    signal queueRequested
    // "Sign out" was chosen: the shell asks first when orders stay behind in the journal.
    signal signOutRequested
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

        // How many orders wait for the back office or for the operator; absent when none do and no
        // journal had to be moved aside. Red while one needs the operator (refused, unconfirmed, paid
        // without an order, another server's) or a journal could not be used; a journal problem with
        // nothing queued shows the icon alone.
        ToolButton {
            id: queueIndicator
            objectName: "queueIndicator"

            readonly property color tint: header.queue.indicatorAttention ? Theme.red : Theme.orange

            visible: header.queue.indicatorShown
            implicitHeight: 48
            leftPadding: 8
            rightPadding: 8
            ToolTip.visible: hovered
            ToolTip.text: header.queue.indicatorDescription
            Accessible.name: header.queue.indicatorName
            Accessible.description: header.queue.indicatorDescription
            Accessible.onPressAction: clicked()
            onClicked: header.queueRequested()

            contentItem: RowLayout {
                spacing: 4

                MaterialIcon {
                    name: header.queue.indicatorAttention ? "error_outline" : "cloud_upload"
                    size: 22
                    color: queueIndicator.tint
                }
                Rectangle {
                    visible: header.queue.indicatorCount !== ""
                    implicitWidth: Math.max(22, queueCount.implicitWidth + 12)
                    implicitHeight: 22
                    radius: 11
                    color: queueIndicator.tint

                    Label {
                        id: queueCount
                        objectName: "queueCount"
                        anchors.centerIn: parent
                        text: header.queue.indicatorCount
                        color: "white"
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }
        }

        ToolButton {
            objectName: "refreshButton"
            implicitWidth: 48
            implicitHeight: 48
            contentItem: MaterialIcon { name: "sync"; color: Theme.textDark }
            ToolTip.visible: hovered
            ToolTip.text: Tr.t("Refresh", Tr.revision)
            Accessible.name: Tr.t("Refresh", Tr.revision)
            Accessible.onPressAction: clicked()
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
            // The operator's name is hidden on narrow screens; a screen reader hears it always.
            Accessible.name: Session.operatorName !== "" ? Session.operatorName : Tr.t("Menu", Tr.revision)
            Accessible.onPressAction: operatorButton.clicked()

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
                    Accessible.onPressAction: clicked()
                }
                MenuItem {
                    objectName: "settingsItem"
                    text: Tr.t("Settings", Tr.revision)
                    height: 48
                    onTriggered: header.openPage(settingsPage)
                    Accessible.onPressAction: clicked()
                }
                MenuSeparator {}
                MenuItem { text: "English"; height: 48; onTriggered: header.model.chooseLanguage("en"); Accessible.onPressAction: clicked() }
                MenuItem { text: "فارسی"; height: 48; onTriggered: header.model.chooseLanguage("fa"); Accessible.onPressAction: clicked() }
                MenuItem { text: "العربية"; height: 48; onTriggered: header.model.chooseLanguage("ar"); Accessible.onPressAction: clicked() }
                MenuItem {
                    objectName: "signOutItem"
                    text: Tr.t("Sign out", Tr.revision)
                    height: 48
                    onTriggered: header.signOutRequested()
                    Accessible.onPressAction: clicked()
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
