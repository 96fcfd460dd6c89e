# The settings screen.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    settings/settings_logic.cpp settings/settings_logic.h
    settings/settings_model.cpp settings/settings_model.h
)
list(APPEND pos_ui_qml_files
    settings/SettingsPage.qml
    settings/SettingsAgentPanel.qml
    settings/SettingsPanelTitle.qml
    settings/SettingsLine.qml
    settings/SettingsField.qml
    settings/SettingsChip.qml
)
