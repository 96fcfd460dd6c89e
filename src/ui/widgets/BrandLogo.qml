import QtQuick
import Olvento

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

    // A vector logo is drawn directly; any other picture through Image.
    readonly property bool vector: logoAsset.toLowerCase().endsWith(".svg")
    readonly property bool pictureShown: logoAsset !== "" && (vector ? picture.ready : image.status === Image.Ready)

    SvgPicture {
        id: picture
        objectName: "brandPicture"
        anchors.fill: parent
        visible: logo.vector && ready
        source: logo.vector ? ":/" + logo.logoAsset : ""
    }

    Image {
        id: image
        anchors.fill: parent
        visible: !logo.vector && logo.logoAsset !== "" && status === Image.Ready
        source: !logo.vector && logo.logoAsset !== "" ? "qrc:/" + logo.logoAsset : ""
        sourceSize.width: logo.size * 2
        sourceSize.height: logo.size * 2
        fillMode: Image.Stretch
        smooth: true
        asynchronous: false
    }

    // Made only when it shows: most brands have a logo.
    Loader {
        anchors.fill: parent
        active: !logo.pictureShown

        sourceComponent: GradientBox {
            objectName: "brandMonogram"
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
}
