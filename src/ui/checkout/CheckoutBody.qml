import QtQuick
import QtQuick.Controls
import Olvento

// The checkout's controls (method and amount) and its items panel: side by side on a wide page,
// one scrolling list otherwise, the controls first.
Item {
    id: body

    required property CheckoutModel checkout
    property bool wide: false

    // The keys that ask the operator first: the page owns their dialogs.
    signal sharesAsked
    signal itemSplitAsked

    Loader {
        anchors.fill: parent
        sourceComponent: body.wide ? twoColumns : oneColumn
    }

    // 900 wide and more: controls and items side by side (3 : 2), each scrolling by itself.
    Component {
        id: twoColumns

        Item {
            id: columns

            // Three shares of the width for the controls, two for the items.
            readonly property real share: (width - 8) / 5

            ScrollView {
                objectName: "checkoutControlsColumn"
                anchors.left: parent.left
                width: columns.share * 3
                height: parent.height
                contentWidth: availableWidth

                Loader {
                    width: parent.width
                    sourceComponent: controls
                }
            }
            ScrollView {
                objectName: "checkoutItemsColumn"
                anchors.right: parent.right
                width: columns.share * 2
                height: parent.height
                contentWidth: availableWidth

                Loader {
                    width: parent.width
                    sourceComponent: itemsPanel
                }
            }
        }
    }

    Component {
        id: oneColumn

        ScrollView {
            contentWidth: availableWidth

            Column {
                width: parent.width
                spacing: 8
                Loader { width: parent.width; sourceComponent: controls }
                Loader { width: parent.width; sourceComponent: itemsPanel }
            }
        }
    }

    Component {
        id: controls

        Column {
            spacing: 8

            CheckoutMethodPanel {
                width: parent.width
                checkout: body.checkout
            }
            CheckoutAmountPanel {
                width: parent.width
                checkout: body.checkout
                onSharesAsked: body.sharesAsked()
                onItemSplitAsked: body.itemSplitAsked()
            }
        }
    }

    Component {
        id: itemsPanel
        CheckoutItemsPanel {
            checkout: body.checkout
        }
    }
}
