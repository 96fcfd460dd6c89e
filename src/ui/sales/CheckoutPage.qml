import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../widgets"

// Placeholder: the checkout screen. Opened with pushPage(component, {}); reads the basket itself.
Page {
    objectName: "checkoutPage"
}
