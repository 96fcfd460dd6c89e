pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// One bar chart of the report: a row per label with a bar as long as its share of the largest
// amount and the amount at the end.
Panel {
    id: chart

    property string title
    required property ReportRowsModel rows
    property color barColor
    // Prefix of the objectNames of the rows (<prefix>Row0, <prefix>Bar0, <prefix>Amount0).
    property string rowName

    padding: 12
    margin: 4

    Column {
        width: parent.width
        spacing: 0

        Label {
            width: parent.width
            text: chart.title
            color: Theme.textDark
            font.pixelSize: 18
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignLeft
        }
        Item { width: 1; height: 12 }
        Label {
            objectName: chart.rowName + "Empty"
            visible: chart.rows.count === 0
            width: parent.width
            text: Tr.t("No items yet", Tr.revision)
            color: Theme.grey
            horizontalAlignment: Text.AlignLeft
        }
        Repeater {
            model: chart.rows

            RowLayout {
                id: row

                required property int index
                required property string label
                required property string valueText
                required property real fraction

                objectName: chart.rowName + "Row" + index
                width: parent.width
                height: 32
                spacing: 0

                Label {
                    Layout.preferredWidth: 110
                    Layout.maximumWidth: 110
                    text: row.label
                    textFormat: Text.PlainText
                    color: Theme.textDark
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
                Item {
                    id: area
                    Layout.fillWidth: true
                    Layout.preferredHeight: 22

                    Rectangle {
                        objectName: chart.rowName + "Bar" + row.index
                        visible: row.fraction > 0
                        anchors.left: parent.left
                        width: area.width * row.fraction
                        height: parent.height
                        radius: 6
                        color: chart.barColor
                    }
                }
                Item { implicitWidth: 8 }
                Label {
                    objectName: chart.rowName + "Amount" + row.index
                    Layout.preferredWidth: Math.max(80, implicitWidth)
                    text: row.valueText
                    color: Theme.textDark
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }
}
