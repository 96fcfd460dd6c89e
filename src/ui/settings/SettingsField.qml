import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// A labelled text field with its "Save" button. The field shows what the operator typed; `edited`
// passes every change on, `saved` the button's tap. (A column positioner: a row layout nested in a
// layout is not laid out again when the writing direction changes.)
Column {
    id: field

    property string label
    property string hint
    property string text
    property bool busy: false
    property string fieldObjectName
    property string saveObjectName

    signal edited(string text)
    signal saved

    spacing: 4

    Label {
        width: parent.width
        text: field.label
        color: Theme.textMedium
        font.pixelSize: 13
        font.weight: Font.Medium
        horizontalAlignment: Text.AlignLeft
    }
    RowLayout {
        width: parent.width
        spacing: 8

        TextField {
            objectName: field.fieldObjectName
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: field.text
            placeholderText: field.hint
            selectByMouse: true
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            leftPadding: 12
            rightPadding: 12
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            Accessible.name: field.label
            onTextEdited: field.edited(text)
            onAccepted: field.saved()

            background: Rectangle {
                radius: Theme.fieldRadius
                color: Theme.surface
                border.width: parent.activeFocus ? 2 : 1
                border.color: parent.activeFocus ? Theme.primary : Theme.fieldBorder
            }
        }
        Item {
            implicitWidth: 48
            implicitHeight: 48
            visible: field.busy

            BusyIndicator {
                anchors.centerIn: parent
                width: 28
                height: 28
                padding: 0
                running: field.busy
            }
        }
        ActionButton {
            objectName: field.saveObjectName
            expand: false
            buttonHeight: 48
            enabled: !field.busy
            iconName: "save"
            label: Tr.t("Save", Tr.revision)
            onTapped: field.saved()
        }
    }
}
