# The sales report.
# Its files, listed here: a new file of this area edits no list but this one.
list(APPEND pos_ui_sources
    reports/reports_logic.cpp reports/reports_logic.h
    reports/reports_model.cpp reports/reports_model.h
)
list(APPEND pos_ui_qml_files
    reports/ReportsPage.qml
    reports/ReportFigure.qml
    reports/ReportBarChart.qml
)
