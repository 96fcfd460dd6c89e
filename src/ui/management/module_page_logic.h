#pragma once

#include "domain/models.h"
#include "modules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rules of a module page: which column a field reads and writes, what the search shows, what
// the editor starts with and what saving writes, and the pages built from the loaded data.

// The column a field reads and writes, or -1: a heading equal to the label (ignoring case), else
// the first heading that the label contains or that contains the label.
int columnFor(const QStringList &columns, const QString &label);

// A row is shown for a search when one of its cells contains the query, ignoring case. An empty
// query shows every row.
bool rowMatches(const QStringList &row, const QString &query);

// A row as the table shows it: one text per column, empty where the row is short.
QStringList cellsForColumns(const QStringList &row, qsizetype columnCount);

// A toggle read from a cell is on unless the cell reads "no" or "inactive" (any case).
bool toggleFromCell(const QString &cell);

// The editor's start value of each field, in field order: the row's cell in the field's column
// when there is one (a toggle reads it as on/off), else on for a toggle, the first option for a
// field with options, else the field's hint. `row` is null for a new record. Toggles hold a bool,
// every other field a text.
QList<QVariant> startValues(const ModuleDef &module, const QStringList *row);

// How a value is written into a cell: "Yes"/"No" for a bool, empty for no value, else its text.
QString cellText(const QVariant &value);

// The row saved from the editor. Fields whose column lies within the row write their value into
// it, in field order. On an existing record only the fields the operator changed write, so an
// untouched field that shares a column with a changed one cannot undo the change; on a new record
// every field writes, the changed ones last so that they win a shared column.
QStringList savedRow(const ModuleDef &module, QStringList target, const QList<QVariant> &values,
                     const QList<bool> &changed, bool newRecord);

// The grey line above the table: "Sample data" (or the live page's data source), then "Backend: "
// and the note, the parts that are not empty joined with "  ·  ".
QString infoLine(bool sampleData, const QString &backendLabel, const QString &note);

// The drop-down position of a select field's value: its option, or the first when it is none.
int optionIndex(const QStringList &options, const QString &value);

// A page built from the loaded data: a list module of its own with the rows of that moment.
struct LivePage
{
    ModuleDef module;
    QList<QStringList> rows;
};

// The value names a floor-plan row shows.
QString tableShapeName(TableShape shape);
QString tableStateName(TableState state);

LivePage pageFromItems(const ModuleDef &module, const Catalog &catalog);
LivePage pageFromCategories(const ModuleDef &module, const Catalog &catalog);
LivePage pageFromTables(const ModuleDef &module, const QList<TableInfo> &tables);

// How an editor input is drawn for a field type.
struct InputLook
{
    // Qt::InputMethodHints for the keyboard.
    int hints = 0;
    // Written before the text ("£ " for money).
    QString prefix;
    // A Material icon at the end of the field (calendar, clock), or empty.
    QString trailingIcon;
    // Lines of text the field is high.
    int lines = 1;
};
InputLook inputLookFor(FieldType type);

// The management screen's layout: tab buttons in a column from this window width, a strip below.
inline constexpr double manageWideWidth = 800.0;
bool isWideManagement(double windowWidth);
// Columns of the tile grid for its inner width: as many as fit with none wider than 190 (12
// between them), at least one.
int tileColumns(double gridWidth);
