import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Olvento

// The order-taking screen: service type, categories or search, products, and the basket. At 1000
// wide and more, categories, menu and basket stand side by side; below, one column with category
// chips and a basket bar that opens the basket in a bottom sheet.
// (No bound components here: the window and the sheet create this file's components in their own
// contexts.)
Item {
    id: page

    // What the basket sheet covers (the whole shell); pages pushed above the shell cover the sheet.
    property Item sheetLayer: page
    readonly property bool wide: salesModel.isWide(width)

    function openCheckout() {
        // On a phone the checkout is opened from the basket sheet: once its order is placed the
        // sheet has nothing left to show.
        ApplicationWindow.window.pushPage(checkoutPage, {}, result => {
            if (result === "placed")
                sheet.closeNow()
        })
    }

    function openDetails(productId, service) {
        ApplicationWindow.window.pushPage(itemDetailsPage, { productId: productId, service: service },
                                          result => salesModel.addSelection(result))
    }

    function askAmount(field) {
        const dialog = amountDialog.createObject(Overlay.overlay, {
            title: basketModel.amountTitle(field),
            startText: basketModel.amountStartText(field),
            suffix: basketModel.amountSuffix(field),
            parse: text => basketModel.parseAmount(text),
            resultHandler: value => basketModel.setAmount(field, value)
        })
        dialog.open()
        return dialog
    }

    function editNote() {
        const dialog = noteDialog.createObject(Overlay.overlay, {
            startText: Basket.note,
            resultHandler: text => basketModel.setNote(text)
        })
        dialog.open()
        return dialog
    }

    function editCustomer() {
        return ApplicationWindow.window.showSidePanel(customerEditor, {
            phone: Basket.phone,
            name: Basket.customerName,
            address: Basket.address
        }, 0.42, result => {
            if (result)
                basketModel.setCustomer(result.name, result.phone, result.address)
        })
    }

    function openBasket() {
        sheet.open()
    }

    function showToast(message, error) {
        ApplicationWindow.window.showToast(message, error)
    }

    objectName: "salesPage"
    // A window widened past the breakpoint shows the basket beside the menu: the sheet has no place there.
    onWideChanged: if (wide) sheet.close()

    SalesModel {
        id: salesModel

        objectName: "salesModel"
        session: Session
        cart: Basket
        commands: App
        onDetailsRequested: (productId, service) => page.openDetails(productId, service)
        onPlaced: number => {
            sheet.close()
            page.showToast(Tr.t("Order placed", Tr.revision) + " #" + number, false)
        }
        // The shell says that a queued order waits to be sent.
        onQueued: sheet.close()
        onPlaceFailed: message => page.showToast(message, true)
    }

    BasketModel {
        id: basketModel

        objectName: "basketModel"
        cart: Basket
        texts: Tr
    }

    Component {
        id: itemDetailsPage
        ItemDetailsPage {}
    }

    Component {
        id: checkoutPage
        CheckoutPage {}
    }

    Component {
        id: amountDialog
        AmountDialog {}
    }

    Component {
        id: noteDialog
        NoteDialog {}
    }

    Component {
        id: customerEditor
        CustomerEditor {}
    }

    Component {
        id: basketPanel

        BasketPanel {
            sales: salesModel
            basket: basketModel
            onEditCustomer: page.editCustomer()
            onAskAmount: field => page.askAmount(field)
            onEditNote: page.editNote()
            onOpenCheckout: page.openCheckout()
        }
    }

    ColumnLayout {
        objectName: "salesError"
        visible: salesModel.view === SalesModel.Error
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 10

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "cloud_off"
            size: 56
            color: Theme.red
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("Something went wrong", Tr.revision)
            color: Theme.textDark
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        TextEdit {
            objectName: "salesErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: salesModel.errorText
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            color: Theme.textMedium
            font.pixelSize: 14
        }
        Button {
            objectName: "salesRetry"
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            text: Tr.t("Retry", Tr.revision)
            onClicked: salesModel.retry()
            Accessible.onPressAction: clicked()
        }
    }

    BusyIndicator {
        objectName: "salesLoading"
        anchors.centerIn: parent
        visible: running
        running: salesModel.view === SalesModel.Loading
    }

    EmptyState {
        objectName: "salesEmpty"
        anchors.fill: parent
        visible: salesModel.view === SalesModel.Empty
        iconName: "restaurant_menu"
        message: Tr.t("No items yet", Tr.revision)
    }

    RowLayout {
        objectName: "salesMenu"
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6
        visible: salesModel.view === SalesModel.Menu

        CategoryColumn {
            readonly property real columnWidth: salesModel.categoryWidth(page.width)

            visible: page.wide
            Layout.fillHeight: true
            Layout.preferredWidth: columnWidth
            Layout.minimumWidth: columnWidth
            Layout.maximumWidth: columnWidth
            categories: salesModel.categories
            selectedId: salesModel.currentCategoryId
            onSelect: categoryId => salesModel.selectCategory(categoryId, true)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 6

            ServiceBar {
                Layout.fillWidth: true
                sales: salesModel
            }
            CategoryChips {
                visible: !page.wide
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                categories: salesModel.categories
                selectedId: salesModel.currentCategoryId
                onSelect: categoryId => salesModel.selectCategory(categoryId, false)
            }
            ProductGrid {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sales: salesModel
                onTap: productId => salesModel.tapProduct(productId)
            }
            BasketBar {
                visible: !page.wide
                Layout.fillWidth: true
                basket: basketModel
                onTapped: page.openBasket()
            }
        }

        Loader {
            readonly property real basketWidth: salesModel.basketWidth(page.width)

            objectName: "basketColumn"
            active: page.wide
            visible: active
            Layout.fillHeight: true
            Layout.preferredWidth: basketWidth
            Layout.minimumWidth: basketWidth
            Layout.maximumWidth: basketWidth
            sourceComponent: basketPanel
        }
    }

    BasketSheet {
        id: sheet

        parent: page.sheetLayer
        content: Component {
            BasketPanel {
                sales: salesModel
                basket: basketModel
                inSheet: true
                onEditCustomer: page.editCustomer()
                onAskAmount: field => page.askAmount(field)
                onEditNote: page.editNote()
                onOpenCheckout: page.openCheckout()
            }
        }
    }
}
