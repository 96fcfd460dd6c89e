pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    id: window

    required property string brandName
    required property color brandPrimary

    width: 1280
    height: 800
    minimumWidth: 640
    minimumHeight: 480
    visible: true
    title: brandName

    Material.theme: Material.Light
    Material.primary: brandPrimary
    Material.accent: brandPrimary
    color: "#EEF2F6"
}
