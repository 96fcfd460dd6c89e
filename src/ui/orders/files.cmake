# The orders screen, the order viewer and the order queue.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    orders/orders_logic.cpp orders/orders_logic.h
    orders/orders_model.cpp orders/orders_model.h
    orders/queue_logic.cpp orders/queue_logic.h
    orders/queue_model.cpp orders/queue_model.h
)
list(APPEND pos_ui_qml_files
    orders/OrdersPage.qml
    orders/OrdersTable.qml
    orders/OrderTile.qml
    orders/OrderChip.qml
    orders/OrderFilterChip.qml
    orders/OrderViewer.qml
    orders/QueuePage.qml
    orders/QueueEntryCard.qml
    orders/ServerOrderRow.qml
    orders/ServerOrdersPane.qml
    orders/ServerOrderChooser.qml
    orders/ServerOrdersRefresh.qml
)
