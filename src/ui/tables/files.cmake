# The floor plan.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    tables/tables_logic.cpp tables/tables_logic.h
    tables/tables_model.cpp tables/tables_model.h
)
list(APPEND pos_ui_qml_files
    tables/TablesPage.qml
    tables/TableBlock.qml
)
