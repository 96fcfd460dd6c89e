pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The terminal's settings: server and organisation, store id, local agent, language, what support
// needs (the log folder, diagnostics for the clipboard) and brand.
// Opened with pushPage. The two fields keep what the operator types until "Save"; leaving the page
// drops the typing.
PageScaffold {
    id: page

    // The window's operations, reached through the page: the attached ApplicationWindow is only
    // there for items, not for the models and dialogs that call these.
    function showToast(message, error) {
        ApplicationWindow.window.showToast(message, error)
    }

    function openServerDialog() {
        const dialog = serverDialog.createObject(Overlay.overlay, {
            savedHandler: address => page.showToast(Tr.t("Server") + ": " + address, false)
        })
        dialog.open()
    }

    objectName: "settingsPage"
    title: Tr.t("Settings", Tr.revision)
    titleSize: 22
    backObjectName: "settingsBack"
    titleObjectName: "settingsTitle"
    onBackRequested: ApplicationWindow.window.popPage(undefined)

    SettingsModel {
        id: settings
        objectName: "settingsModel"
        config: Config
        agent: Agent
        session: Session
        commands: App
        onNotice: message => page.showToast(message, false)
        onFailed: message => page.showToast(message, true)
    }

    Component {
        id: serverDialog
        ServerDialog {}
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: body

            // Lines longer than this are hard to read; wide windows centre the panels.
            width: Math.min(scroll.availableWidth, 760)
            x: (scroll.availableWidth - width) / 2
            padding: 8
            spacing: 8

            Panel {
                objectName: "serverPanel"
                width: body.width - body.leftPadding - body.rightPadding

                Column {
                    width: parent.width
                    spacing: 16

                    SettingsPanelTitle { text: Tr.t("Server", Tr.revision) }

                    SettingsLine {
                        width: parent.width
                        iconName: "dns"
                        title: settings.serverTitle
                        subtitle: settings.serverSubtitle
                        titleObjectName: "serverTitle"
                        subtitleObjectName: "serverSubtitle"

                        OutlinedButton {
                            objectName: "serverEdit"
                            iconName: "edit"
                            label: Tr.t("Edit", Tr.revision)
                            onClicked: page.openServerDialog()
                        }
                    }
                    SettingsLine {
                        width: parent.width
                        iconName: "storefront"
                        title: settings.organisationTitle
                        subtitle: settings.organisationSubtitle
                        titleObjectName: "organisationTitle"
                        subtitleObjectName: "organisationSubtitle"
                    }
                    SettingsField {
                        width: parent.width
                        label: Tr.t("Store ID", Tr.revision)
                        hint: Tr.t("HALDOR store GUID (optional)", Tr.revision)
                        text: settings.storeText
                        busy: settings.savingStore
                        fieldObjectName: "storeField"
                        saveObjectName: "storeSave"
                        onEdited: text => settings.storeText = text
                        onSaved: settings.saveStore()
                    }
                }
            }

            SettingsAgentPanel {
                width: body.width - body.leftPadding - body.rightPadding
                settings: settings
            }

            Panel {
                objectName: "languagePanel"
                width: body.width - body.leftPadding - body.rightPadding

                Column {
                    width: parent.width
                    spacing: 12

                    SettingsPanelTitle { text: Tr.t("Language", Tr.revision) }

                    Flow {
                        width: parent.width
                        spacing: 8

                        Repeater {
                            model: settings.languages

                            SettingsChip {
                                required property var modelData

                                objectName: "languageChip_" + modelData.code
                                choosable: true
                                chosen: settings.localeCode === modelData.code
                                label: modelData.name
                                onClicked: settings.chooseLanguage(modelData.code)
                            }
                        }
                    }
                }
            }

            Panel {
                objectName: "supportPanel"
                width: body.width - body.leftPadding - body.rightPadding

                Column {
                    width: parent.width
                    spacing: 12

                    SettingsPanelTitle { text: Tr.t("Support", Tr.revision) }

                    SettingsLine {
                        width: parent.width
                        iconName: "folder"
                        title: Tr.t("Log folder", Tr.revision)
                        subtitle: settings.logFolder
                        subtitleObjectName: "logFolder"
                    }
                    OutlinedButton {
                        objectName: "copyDiagnostics"
                        iconName: "content_copy"
                        label: Tr.t("Copy diagnostics", Tr.revision)
                        onClicked: settings.copyDiagnostics()
                    }
                }
            }

            Panel {
                objectName: "brandPanel"
                width: body.width - body.leftPadding - body.rightPadding

                Column {
                    width: parent.width
                    spacing: 12

                    SettingsPanelTitle { text: Tr.t("Brand", Tr.revision) }

                    RowLayout {
                        width: parent.width
                        spacing: 14

                        BrandLogo {
                            Layout.alignment: Qt.AlignTop
                            size: 48
                            logoAsset: Config.brand.logoAsset
                            shortName: Config.brand.shortName
                            primaryColor: Config.brand.primaryColor
                            accentColor: Config.brand.accentColor
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3

                            Label {
                                objectName: "brandTitle"
                                Layout.fillWidth: true
                                text: settings.brandTitle
                                textFormat: Text.PlainText
                                color: Theme.textDark
                                font.weight: Font.Bold
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                objectName: "brandContacts"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: settings.brandContacts
                                textFormat: Text.PlainText
                                color: Theme.grey
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: settings.poweredBy
                                textFormat: Text.PlainText
                                color: Theme.grey
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                objectName: "brandVersion"
                                Layout.fillWidth: true
                                text: settings.versionText
                                textFormat: Text.PlainText
                                color: Theme.grey
                                font.pixelSize: 12
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                    }
                }
            }
        }
    }
}
