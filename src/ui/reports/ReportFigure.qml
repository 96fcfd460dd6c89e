import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One figure card of the report: a tinted icon square beside a grey label and a large value. A card
// too narrow for both side by side puts the icon above the texts.
Panel {
    id: figure

    property string label
    property string value
    property string iconName
    property color tint
    // The name tests read the value by.
    property string valueObjectName
    readonly property bool stacked: width - 2 * (padding + margin) < 180

    padding: 12
    margin: 4

    GridLayout {
        width: parent.width
        columns: figure.stacked ? 1 : 2
        columnSpacing: 12
        rowSpacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 48
            implicitHeight: 48
            radius: 12
            color: Qt.rgba(figure.tint.r, figure.tint.g, figure.tint.b, 0.12)

            MaterialIcon {
                anchors.centerIn: parent
                name: figure.iconName
                color: figure.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: figure.label
                color: Theme.grey
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                objectName: figure.valueObjectName
                Layout.fillWidth: true
                text: figure.value
                color: Theme.textDark
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                // Large sums shrink to fit rather than lose digits.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
