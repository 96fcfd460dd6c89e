import QtQuick
import QtQuick.Controls.Material
import Olvento

// The language button of the sign-in screen: each language offered under its own name.
ToolButton {
    id: button

    signal failed(string message)

    function choose(code) {
        const error = Config.chooseLocale(code)
        if (error !== "")
            failed(error)
    }

    objectName: "languageButton"
    implicitWidth: 48
    implicitHeight: 48
    contentItem: MaterialIcon { name: "translate"; color: Theme.textDark }
    ToolTip.visible: hovered
    ToolTip.text: Tr.t("Language", Tr.revision)
    Accessible.name: Tr.t("Language", Tr.revision)
    Accessible.onPressAction: button.clicked()
    // The menu is made on the first tap, not with the sign-in screen.
    onClicked: {
        if (!menu)
            menu = menuComponent.createObject(button)
        menu.open()
    }

    property Menu menu: null

    Component {
        id: menuComponent

        Menu {
            y: button.height
            x: button.mirrored ? 0 : button.width - width

            MenuItem { text: "English"; onTriggered: button.choose("en"); Accessible.onPressAction: clicked() }
            MenuItem { text: "فارسی"; onTriggered: button.choose("fa"); Accessible.onPressAction: clicked() }
            MenuItem { text: "العربية"; onTriggered: button.choose("ar"); Accessible.onPressAction: clicked() }
        }
    }
}
