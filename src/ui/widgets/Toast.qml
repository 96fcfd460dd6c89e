import QtQuick
import QtQuick.Controls.Material
import Olvento

// A short floating message near the top of the window, just under the header: the bottom holds the
// tab bar and the basket's buttons, which the operator reaches for next. A new message replaces the
// one showing; it goes away by itself.
Popup {
    id: toast

    property string message
    property bool error: false
    property int displayTime: 4000

    function show(text, isError) {
        message = text
        error = isError
        timer.restart()
        open()
    }

    objectName: "toast"
    width: Math.min(420, parent ? parent.width - 24 : 420)
    x: parent ? (parent.width - width) / 2 : 0
    // Under a page header (at most 64 high) with a little room.
    y: 76
    padding: 14
    margins: 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    Material.elevation: 6

    background: Rectangle {
        objectName: "toastBackground"
        radius: 6
        color: toast.error ? Theme.red : Theme.toastBackground
    }

    contentItem: Label {
        objectName: "toastText"
        text: toast.message
        color: "white"
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 14
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    Timer {
        id: timer
        interval: toast.displayTime
        onTriggered: toast.close()
    }
}
