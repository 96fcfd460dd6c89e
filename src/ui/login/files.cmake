# The sign-in screen and the server dialog.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    login/login_model.cpp login/login_model.h
    login/server_dialog_model.cpp login/server_dialog_model.h
)
list(APPEND pos_ui_qml_files
    login/LoginPage.qml
    login/LanguageMenu.qml
    login/ServerDialog.qml
    login/LoginField.qml
)
