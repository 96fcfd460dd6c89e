pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The service type segments (the basket's service) and the menu search.
Panel {
    id: bar

    required property SalesModel sales

    objectName: "serviceBar"
    padding: 8
    implicitHeight: 48 + 2 * padding

    RowLayout {
        anchors.fill: parent
        spacing: 8

        Rectangle {
            // One segment per service type, in the order of the service types.
            objectName: "serviceSegments"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 10
            color: "white"
            border.color: Theme.outline
            clip: true

            RowLayout {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0

                Repeater {
                    model: ["Delivery", "Collection", "Dine-in", "Takeaway"]

                    delegate: AbstractButton {
                        id: segment

                        required property int index
                        required property string modelData
                        readonly property bool selected: bar.sales.service === index

                        objectName: "service" + index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        checkable: false
                        onClicked: bar.sales.service = index
                        Accessible.name: Tr.t(segment.modelData, Tr.revision)
                        Accessible.checkable: true
                        Accessible.checked: segment.selected
                        Accessible.onPressAction: segment.clicked()

                        background: Rectangle {
                            color: segment.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                                                    : (segment.pressed ? Theme.mutedFill : "transparent")
                            Rectangle {
                                // The line between two segments.
                                visible: segment.index > 0
                                anchors.left: parent.left
                                width: 1
                                height: parent.height
                                color: Theme.outline
                            }
                        }
                        contentItem: Item {
                            RowLayout {
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, segment.width - 8)
                                spacing: 4

                                MaterialIcon {
                                    visible: segment.selected && segment.width > 110
                                    name: "check"
                                    size: 18
                                    color: Theme.primary
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: Tr.t(segment.modelData, Tr.revision)
                                    color: segment.selected ? Theme.primary : Theme.textDark
                                    font.weight: segment.selected ? Font.Bold : Font.Medium
                                    font.pixelSize: 14
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    horizontalAlignment: Text.AlignHCenter
                                }
                            }
                        }
                    }
                }
            }
        }

        TextField {
            id: search

            objectName: "salesSearch"
            Layout.preferredWidth: 160
            Layout.fillHeight: true
            // Follows the filter, so a category choice that ends the search empties the field too.
            text: bar.sales.query
            placeholderText: Tr.t("Search", Tr.revision)
            leftPadding: mirrored ? (clearSearch.visible ? 40 : 10) : 38
            rightPadding: mirrored ? 38 : (clearSearch.visible ? 40 : 10)
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            selectByMouse: true
            inputMethodHints: Qt.ImhNoPredictiveText
            onTextEdited: bar.sales.query = text
            Accessible.name: Tr.t("Search", Tr.revision)
            // Escape ends a search, as the clear button does; without one it goes on to the screen.
            Keys.onEscapePressed: event => {
                event.accepted = text !== ""
                bar.sales.query = ""
            }

            background: Rectangle {
                radius: 10
                color: "white"
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? search.Material.primary : Theme.fieldBorder
            }

            MaterialIcon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: search.activeFocus ? search.Material.primary : Theme.grey
            }

            ToolButton {
                id: clearSearch

                objectName: "salesSearchClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 40
                implicitHeight: 40
                visible: search.text !== ""
                focusPolicy: Qt.NoFocus
                Accessible.name: Tr.t("Clear search", Tr.revision)
                Accessible.onPressAction: clicked()
                contentItem: MaterialIcon {
                    name: "close"
                    size: 18
                    color: Theme.grey
                }
                onClicked: bar.sales.query = ""
            }
        }
    }
}
