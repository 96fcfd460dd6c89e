import QtQuick
import QtQuick.Controls.Material
import Olvento

// A modal bottom sheet, 90 % of the height of the item it covers. It lives inside the home shell
// rather than on the window's popup layer, so a full page pushed from inside it (the checkout)
// shows above it. Dragging it down or tapping outside closes it.
Item {
    id: sheet

    property Component content
    readonly property bool opened: state === "open"
    readonly property Item contentItem: loader.item
    // How far the operator has dragged the sheet down.
    property real dragOffset: 0

    function open() {
        dragOffset = 0
        state = "open"
        forceActiveFocus()
    }

    function close() {
        state = ""
    }

    // Gone at once, without sliding down: for a sheet hidden under a page that is closing, so the
    // first tap on the screen below reaches it.
    function closeNow() {
        slide.enabled = false
        state = ""
        slide.enabled = true
    }

    objectName: "basketSheet"
    anchors.fill: parent
    z: 100
    visible: barrier.opacity > 0
    Keys.onEscapePressed: close()

    Rectangle {
        id: barrier

        objectName: "basketSheetBarrier"
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0

        MouseArea {
            // Takes every tap outside the sheet, so the screen below stays untouched while it is open.
            anchors.fill: parent
            enabled: sheet.opened
            onClicked: sheet.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: surface

        objectName: "basketSheetSurface"
        width: parent.width
        height: parent.height * 0.9
        y: parent.height
        radius: 16
        color: "white"

        Rectangle {
            // Square bottom corners: only the top ones are rounded.
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        MouseArea {
            // Taps on the sheet's own background stay on the sheet.
            anchors.fill: parent
        }

        Item {
            id: handle

            objectName: "basketSheetHandle"
            width: parent.width
            height: 24

            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 5
                radius: 2.5
                color: Theme.outline
            }

            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                onActiveChanged: {
                    if (active)
                        return
                    if (sheet.dragOffset > surface.height * 0.25)
                        sheet.close()
                    else
                        sheet.dragOffset = 0
                }
            }
        }

        Loader {
            id: loader
            anchors.fill: parent
            anchors.topMargin: handle.height
            active: sheet.visible
            sourceComponent: sheet.content
        }
    }

    states: State {
        name: "open"
        PropertyChanges { target: barrier; opacity: 1 }
        PropertyChanges { target: surface; y: sheet.height - surface.height + sheet.dragOffset }
    }

    transitions: Transition {
        id: slide
        NumberAnimation { properties: "opacity,y"; duration: 220; easing.type: Easing.OutCubic }
    }
}
