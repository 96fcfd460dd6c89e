pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Olvento

// The local agent: its address, its link, a test print, and the printers and devices it offers.
Panel {
    id: panel

    required property SettingsModel settings

    objectName: "agentPanel"

    Column {
        width: parent.width
        spacing: 14

        SettingsPanelTitle {
            objectName: "agentPanelTitle"
            text: panel.settings.agentTitle
        }
        Label {
            width: parent.width
            text: Tr.t("Printing, card terminals, caller ID, scales and cash drawer go through the HALDOR agent: WinHaldorAgent on Windows, LinHaldorAgent on Linux, HaldorServer on Android (WebSocket, port 5000). Web and iOS can use an agent on the shop network.", Tr.revision)
            color: Theme.grey
            font.pixelSize: 13
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        SettingsField {
            width: parent.width
            label: Tr.t("Agent address", Tr.revision)
            // An address, the same in every language.
            hint: "ws://127.0.0.1:5000"
            text: panel.settings.agentText
            fieldObjectName: "agentField"
            saveObjectName: "agentSave"
            onEdited: text => panel.settings.agentText = text
            onSaved: panel.settings.saveAgent()
        }
        RowLayout {
            width: parent.width
            spacing: 12

            StatusDot {
                objectName: "agentState"
                Layout.fillWidth: true
                color: panel.settings.agentStateColor
                label: panel.settings.agentStateLabel
            }
            OutlinedButton {
                objectName: "testPrint"
                iconName: "print"
                label: Tr.t("Test print", Tr.revision)
                enabled: panel.settings.canTestPrint
                onClicked: panel.settings.testPrint()
            }
        }
        Flow {
            objectName: "printerChips"
            width: parent.width
            visible: panel.settings.printers.length > 0
            spacing: 8

            Repeater {
                model: panel.settings.printers

                SettingsChip {
                    required property int index
                    required property string modelData

                    objectName: "printerChip" + index
                    iconName: "print"
                    label: modelData
                }
            }
        }
        Flow {
            objectName: "deviceChips"
            width: parent.width
            visible: panel.settings.devices.length > 0
            spacing: 8

            Repeater {
                model: panel.settings.devices

                SettingsChip {
                    required property int index
                    required property string modelData

                    objectName: "deviceChip" + index
                    iconName: "point_of_sale"
                    label: modelData
                }
            }
        }
        Label {
            objectName: "agentError"
            width: parent.width
            visible: text !== ""
            text: panel.settings.agentError
            textFormat: Text.PlainText
            color: Theme.grey
            font.pixelSize: 12
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }
}
