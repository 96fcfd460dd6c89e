import QtQuick

// The brand's logo image, or its monogram when there is no logo or it cannot be loaded.
Item {
    id: logo

    required property string logoAsset
    required property string shortName
    required property color primaryColor
    required property color accentColor
    property real size: 38

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Image {
        id: image
        anchors.fill: parent
        visible: logo.logoAsset !== "" && status === Image.Ready
        source: logo.logoAsset !== "" ? "qrc:/" + logo.logoAsset : ""
        sourceSize.width: logo.size * 2
        sourceSize.height: logo.size * 2
        fillMode: Image.Stretch
        smooth: true
        asynchronous: false
    }

    GradientBox {
        objectName: "brandMonogram"
        anchors.fill: parent
        visible: !image.visible
        radius: 0.28 * logo.size
        startColor: logo.primaryColor
        endColor: logo.accentColor

        Text {
            anchors.centerIn: parent
            text: logo.shortName
            color: "white"
            font.pixelSize: 0.38 * logo.size
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.5
        }
    }
}
