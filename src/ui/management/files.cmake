# The management area and its module pages.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    management/modules.cpp management/modules.h
    management/module_page_logic.cpp management/module_page_logic.h
    management/module_page_model.cpp management/module_page_model.h
    management/management_model.cpp management/management_model.h
)
list(APPEND pos_ui_qml_files
    management/ManagementPage.qml
    management/ManageTabButton.qml
    management/ModulePage.qml
    management/ModuleTable.qml
    management/RecordEditorPanel.qml
    management/RecordInput.qml
)
# The module catalogue: data a maintainer extends, read and checked when first used.
list(APPEND pos_ui_resources
    management/modules.json
)
