import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../widgets"

// Placeholder: the item details screen. Opened with pushPage(component, { productId, service });
// closes with popPage(selection) or popPage(undefined).
Page {
    property string productId
    property int service
    objectName: "itemDetailsPage"
}
