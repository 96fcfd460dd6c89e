#pragma once

#include "module_page_logic.h"
#include "modules.h"
#include "state/app_state.h"
#include "ui/keyed_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

// One row of a module page's working copy, known by a key that stays with it while rows are added
// above it or deleted around it.
struct ModuleRow
{
    int key = 0;
    QStringList cells;
};

// The rows a module page's table shows: those of the working copy that match the search.
class ModuleRowsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ModulePageModel")

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        // One text per column: empty where the row is short, cells beyond the columns left out.
        CellsRole,
    };

    explicit ModuleRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<ModuleRow> rows);
    const QList<ModuleRow> &rows() const { return _rows.rows(); }

private:
    KeyedRows<ModuleRow> _rows;
};

class ModulePageModel;

// The record editor of a module page while its side panel is open: the fields to draw with their
// start values, and the values the operator gives them. The row itself changes only on save().
// It belongs to whoever opened it (the panel's script), and outlives the page safely: saving after
// the page went does nothing.
class RecordEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ModulePageModel.edit")
    Q_PROPERTY(bool newRecord READ newRecord CONSTANT)
    Q_PROPERTY(QString moduleTitle READ moduleTitle CONSTANT)
    // One map per field, in field order: label, input (RecordEditor.Input), options, text (start
    // text of a text input), on (start of a switch), optionIndex (start of a drop-down), prefix,
    // trailingIcon, hints (Qt.InputMethodHints), lines.
    Q_PROPERTY(QVariantList fields READ fields CONSTANT)

public:
    enum class Input
    {
        Text,
        Number,
        Money,
        Phone,
        Email,
        Multiline,
        Select,
        Toggle,
        Date,
        Time,
    };
    Q_ENUM(Input)

    RecordEditor(ModulePageModel *page, ModuleDef module, std::optional<ModuleRow> row);

    bool newRecord() const { return !_rowKey.has_value(); }
    QString moduleTitle() const { return _module.title; }
    QVariantList fields() const;

    // What the operator gives a field: the whole text of a text input, a switch position, or the
    // option chosen in a drop-down. Out-of-range positions are ignored.
    Q_INVOKABLE void setText(int field, const QString &text);
    Q_INVOKABLE void setOn(int field, bool on);
    Q_INVOKABLE void choose(int field, int option);

    // The value a field holds now (text or bool).
    Q_INVOKABLE QVariant value(int field) const;
    // Writes the values into the edited row, or into a new row at the top; false when the page is
    // gone or the row was deleted meanwhile.
    Q_INVOKABLE bool save();
    // Deletes the edited row from the page. False for a new record or when the page is gone.
    Q_INVOKABLE bool remove();

private:
    void _set(int field, const QVariant &value);

    QPointer<ModulePageModel> _page;
    ModuleDef _module;
    std::optional<int> _rowKey;
    QList<QVariant> _start;
    QList<QVariant> _values;
};

// A module page: the module's rows as a working copy that only this page keeps (sample rows, or
// rows built from the loaded catalogue or floor plan at the moment the page opens), the search, and
// the editor. Nothing here reaches the data source: the page says so.
class ModulePageModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(QString moduleId READ moduleId WRITE setModuleId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed)
    Q_PROPERTY(QStringList columns READ columns NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(bool sampleData READ sampleData NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(ModuleRowsModel *rows READ rows CONSTANT)
    // Why the page shows nothing: an unknown module or a broken catalogue.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit ModulePageModel(QObject *parent = nullptr);

    AppState *state() const { return _state; }
    void setState(AppState *state);
    QString moduleId() const { return _moduleId; }
    void setModuleId(const QString &moduleId);
    QString title() const { return _module.title; }
    QString icon() const { return _module.icon; }
    QString infoLine() const;
    QStringList columns() const { return _module.columns; }
    bool editable() const { return !_module.fields.isEmpty(); }
    bool sampleData() const { return !_live; }
    QString query() const { return _query; }
    void setQuery(const QString &query);
    ModuleRowsModel *rows() { return &_shown; }
    QString error() const { return _error; }

    // Takes the rows of this moment: the module's sample rows, or the loaded catalogue or floor
    // plan for the live modules. Runs once when the page is created; later reloads are not
    // followed.
    Q_INVOKABLE void open();

    // The editor for a shown row (by its key), or for a new record with key -1. Null when the
    // module has no fields or the row is gone. The caller owns it.
    Q_INVOKABLE RecordEditor *edit(int rowKey);

    // The working copy, for tests and the editor.
    const QList<ModuleRow> &workingRows() const { return _rows; }
    const ModuleDef &module() const { return _module; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void queryChanged();
    // A record was saved on the page: the confirmation to show.
    void saved(const QString &message);

private:
    friend class RecordEditor;
    bool _write(const std::optional<int> &rowKey, const QList<QVariant> &values, const QList<bool> &changed);
    bool _remove(int rowKey);
    void _refreshShown();

    QPointer<AppState> _state;
    QString _moduleId;
    ModuleDef _module;
    bool _live = false;
    QString _backendLabel;
    QList<ModuleRow> _rows;
    int _nextKey = 1;
    QString _query;
    QString _error;
    ModuleRowsModel _shown;
};
