# Building blocks every screen uses: panels, buttons, dialogs, icons.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    widgets/panels.cpp widgets/panels.h
    widgets/ownership.h
    widgets/svg_picture.cpp widgets/svg_picture.h
)
list(APPEND pos_ui_qml_files
    widgets/MaterialIcon.qml
    widgets/BrandLogo.qml
    widgets/GradientBox.qml
    widgets/Panel.qml
    widgets/ActionButton.qml
    widgets/ManageTile.qml
    widgets/SidePanelScaffold.qml
    widgets/SidePanelHost.qml
    widgets/StatusDot.qml
    widgets/EmptyState.qml
    widgets/Toast.qml
    widgets/PageScaffold.qml
    widgets/QtyButton.qml
    widgets/OutlinedButton.qml
    widgets/ConfirmDialog.qml
)
