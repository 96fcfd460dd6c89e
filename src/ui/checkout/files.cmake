# The checkout: payment, divided bills and split by item.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    checkout/checkout_logic.cpp checkout/checkout_logic.h
    checkout/checkout_model.cpp checkout/checkout_model.h
    checkout/item_split_model.cpp checkout/item_split_model.h
)
list(APPEND pos_ui_qml_files
    checkout/CheckoutPage.qml
    checkout/CheckoutPayBar.qml
    checkout/CheckoutBody.qml
    checkout/CheckoutMethodPanel.qml
    checkout/CheckoutAmountPanel.qml
    checkout/CheckoutItemsPanel.qml
    checkout/CheckoutSharesDialog.qml
    checkout/CheckoutPlacedDialog.qml
    checkout/CheckoutMethodButton.qml
    checkout/CheckoutAmountKey.qml
    checkout/CheckoutRow.qml
    checkout/ItemSplitDialog.qml
)
