# The sales screen: menu, item details and the basket.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    sales/item_details_logic.cpp sales/item_details_logic.h
    sales/item_details_model.cpp sales/item_details_model.h
    sales/sales_logic.cpp sales/sales_logic.h
    sales/sales_model.cpp sales/sales_model.h
    sales/basket_model.cpp sales/basket_model.h
)
list(APPEND pos_ui_qml_files
    sales/ItemDetailsPage.qml
    sales/ItemDetailsGroupPanel.qml
    sales/ItemDetailsPill.qml
    sales/SalesPage.qml
    sales/ServiceBar.qml
    sales/CategoryColumn.qml
    sales/CategoryChips.qml
    sales/ProductGrid.qml
    sales/BasketPanel.qml
    sales/BasketLine.qml
    sales/Adjustments.qml
    sales/BasketBar.qml
    sales/BasketSheet.qml
    sales/Badge.qml
    sales/AmountDialog.qml
    sales/NoteDialog.qml
    sales/CustomerEditor.qml
)
