import QtQuick
import QtQuick.Controls.Material
import Olvento

// A white box for one part of the item: a title with an optional grey subtitle, then its content.
// Outlined in red while `highlighted` (a required group left empty).
Item {
    id: panel

    property string title
    property string subtitle
    property bool highlighted: false
    default property alias content: body.data

    implicitHeight: box.height + 8

    Rectangle {
        id: box
        objectName: panel.objectName + "Box"
        width: parent.width
        height: column.implicitHeight + 28
        radius: 12
        color: "white"
        border.width: 2
        border.color: panel.highlighted ? Theme.red : "transparent"

        Column {
            id: column
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10

            Flow {
                width: parent.width
                spacing: 8

                Label {
                    text: panel.title
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: Theme.textDark
                }
                Label {
                    // Wraps below the title when it does not fit beside it.
                    visible: panel.subtitle !== ""
                    width: Math.min(implicitWidth, parent.width)
                    topPadding: 6
                    text: panel.subtitle
                    color: Theme.grey
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
            Item {
                id: body
                width: parent.width
                height: childrenRect.height
            }
        }
    }
}
