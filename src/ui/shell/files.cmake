# The home shell: header, tabs, session renewal and late card approvals.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    shell/shell_logic.cpp shell/shell_logic.h
    shell/shell_model.cpp shell/shell_model.h
    shell/late_approval_model.cpp shell/late_approval_model.h
    shell/session_renewal_model.cpp shell/session_renewal_model.h
)
list(APPEND pos_ui_qml_files
    shell/HomeShell.qml
    shell/SessionRenewalDialog.qml
    shell/ShellHeader.qml
    shell/ShellTabs.qml
    shell/TabPlaceholder.qml
)
