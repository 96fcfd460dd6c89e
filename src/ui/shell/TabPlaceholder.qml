import QtQuick
import QtQuick.Controls.Material
import Olvento

// Stands in for a tab screen that is not built yet.
Item {
    property string title
    property string iconName
    property ShellTab shellTab

    EmptyState {
        anchors.fill: parent
        iconName: parent.iconName
        message: Tr.t(parent.title, Tr.revision)
    }
}
