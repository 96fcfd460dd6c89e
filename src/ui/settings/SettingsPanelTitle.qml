import QtQuick
import QtQuick.Controls
import Olvento

// The title of one of the settings page's panels.
Label {
    width: parent ? parent.width : implicitWidth
    color: Theme.textDark
    font.pixelSize: 18
    font.weight: Font.DemiBold
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
}
