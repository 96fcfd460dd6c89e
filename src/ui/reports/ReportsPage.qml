pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The sales report over the loaded orders: three figures, sales by source and by service type, and
// the best sellers. Follows every reload of the orders while it is open. Opened with pushPage.
PageScaffold {
    id: page

    objectName: "reportsPage"
    title: Tr.t("Sales overview", Tr.revision)
    titleSize: 22
    backObjectName: "reportsBack"
    titleObjectName: "reportsTitle"
    onBackRequested: ApplicationWindow.window.popPage(undefined)

    ReportsModel {
        id: report
        objectName: "reportsModel"
        session: Session
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: body

            // The width the charts have to themselves: the page less the list's padding.
            readonly property real available: width - leftPadding - rightPadding
            readonly property bool sideBySide: report.sideBySide(available)

            width: scroll.availableWidth
            padding: 8
            spacing: 0

            Row {
                objectName: "reportFigures"
                width: body.available

                ReportFigure {
                    width: parent.width / 3
                    label: Tr.t("Orders today", Tr.revision)
                    value: report.orderCountText
                    iconName: "receipt_long"
                    tint: Theme.primary
                    valueObjectName: "ordersTodayValue"
                }
                ReportFigure {
                    width: parent.width / 3
                    label: Tr.t("Sales today", Tr.revision)
                    value: report.salesText
                    iconName: "payments"
                    tint: Theme.green
                    valueObjectName: "salesTodayValue"
                }
                ReportFigure {
                    width: parent.width / 3
                    label: Tr.t("Average order", Tr.revision)
                    value: report.averageText
                    iconName: "trending_up"
                    tint: Theme.orange
                    valueObjectName: "averageOrderValue"
                }
            }

            Item { width: 1; height: 8 }

            Flow {
                objectName: "reportCharts"
                width: body.available

                ReportBarChart {
                    objectName: "sourceChart"
                    width: body.sideBySide ? parent.width / 2 : parent.width
                    title: Tr.t("Source", Tr.revision)
                    rows: report.bySource
                    barColor: Theme.primary
                    rowName: "source"
                }
                ReportBarChart {
                    objectName: "typeChart"
                    width: body.sideBySide ? parent.width / 2 : parent.width
                    title: Tr.t("Type", Tr.revision)
                    rows: report.byType
                    barColor: Theme.secondary
                    rowName: "type"
                }
            }

            Panel {
                objectName: "topItemsPanel"
                width: body.available
                padding: 12
                margin: 4

                Column {
                    width: parent.width

                    Label {
                        width: parent.width
                        text: Tr.t("Top items", Tr.revision)
                        color: Theme.textDark
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignLeft
                    }
                    Item { width: 1; height: 8 }
                    Label {
                        objectName: "topItemsEmpty"
                        visible: report.topItems.count === 0
                        width: parent.width
                        text: Tr.t("No items yet", Tr.revision)
                        color: Theme.grey
                        horizontalAlignment: Text.AlignLeft
                    }
                    Repeater {
                        model: report.topItems

                        RowLayout {
                            id: item

                            required property int index
                            required property string label
                            required property string valueText

                            objectName: "topItem" + index
                            width: parent.width
                            height: 40
                            spacing: 12

                            Label {
                                Layout.fillWidth: true
                                text: item.label
                                textFormat: Text.PlainText
                                color: Theme.textDark
                                font.pixelSize: 15
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                objectName: "topItem" + item.index + "Sold"
                                text: item.valueText
                                color: Theme.textDark
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }
}
