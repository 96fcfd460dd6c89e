/*
 * Runs a module page on a working copy of rows. open() fills _rows from the catalogue's sample
 * rows or the session's data, and _refreshShown() filters them by the search into the model the
 * table reads. edit() hands out a RecordEditor that collects values by itself and comes back
 * through _write() or _remove() with the row's key. Every change to _rows or _query has to be
 * followed by _refreshShown(), or the table keeps showing the old rows.
 */
#include "module_page_model.h"

#include "common/property.h"

#include "data/pos_repository.h"

#include <algorithm>

// The first function gives a row's identity as text, the second tells whether two versions of a
// row hold equal cells.
ModuleRowsModel::ModuleRowsModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(
          *this, [](const ModuleRow &row) { return QString::number(row.key); },
          [](const ModuleRow &before, const ModuleRow &after) { return before.cells == after.cells; })
{}

QVariant ModuleRowsModel::data(const QModelIndex &index, int role) const
{
    const ModuleRow *row = _rows.recordAt(index.row());
    if (!row)
        return {};
    switch (role) {
    case KeyRole:
        return row->key;
    case CellsRole:
        return row->cells;
    default:
        return {};
    }
}

QHash<int, QByteArray> ModuleRowsModel::roleNames() const
{
    // "rowKey" carries the number that ModulePageModel::edit takes.
    return {{KeyRole, "rowKey"}, {CellsRole, "cells"}};
}

void ModuleRowsModel::show(QList<ModuleRow> rows)
{
    _rows.set(std::move(rows));
}

// The editor keeps its own copy of the module, so its fields stay the same even if the page is
// opened again meanwhile. A missing row leaves _rowKey empty, which is what marks a new record.
RecordEditor::RecordEditor(ModulePageModel *page, ModuleDef module, std::optional<ModuleRow> row)
    : _page(page)
    , _module(std::move(module))
{
    if (row)
        _rowKey = row->key;
    // _start stays untouched after this, as save() compares against it.
    _start = startValues(_module, row ? &row->cells : nullptr);
    _values = _start;
}

QVariantList RecordEditor::fields() const
{
    QVariantList result;
    for (qsizetype i = 0; i < _module.fields.size(); ++i) {
        const FieldDef &field = _module.fields.at(i);
        const InputLook look = inputLookFor(field.type);
        // startValues gives exactly one value per field, so the field's index is valid here too.
        // The map describes these start values, not what the operator has entered since.
        const QVariant &start = _start.at(i);
        // The input kind is cast by number, so RecordEditor::Input and FieldType must list their
        // kinds in the same order.
        result.append(QVariantMap{
            {QStringLiteral("label"), field.label},
            {QStringLiteral("input"), QVariant::fromValue(static_cast<Input>(field.type))},
            {QStringLiteral("options"), field.options},
            {QStringLiteral("text"), field.type == FieldType::toggle ? QString() : cellText(start)},
            {QStringLiteral("on"), start.typeId() == QMetaType::Bool && start.toBool()},
            {QStringLiteral("optionIndex"), optionIndex(field.options, start.toString())},
            {QStringLiteral("prefix"), look.prefix},
            {QStringLiteral("trailingIcon"), look.trailingIcon},
            {QStringLiteral("hints"), look.hints},
            {QStringLiteral("lines"), look.lines},
        });
    }
    return result;
}

void RecordEditor::_set(int field, const QVariant &value)
{
    if (field < 0 || field >= _values.size())
        return;
    _values[field] = value;
}

void RecordEditor::setText(int field, const QString &text)
{
    // Toggles are refused so that they keep holding a bool: cellText writes "Yes" or "No" only for
    // that type.
    if (field >= 0 && field < _module.fields.size() && _module.fields.at(field).type != FieldType::toggle)
        _set(field, text);
}

void RecordEditor::setOn(int field, bool on)
{
    if (field >= 0 && field < _module.fields.size() && _module.fields.at(field).type == FieldType::toggle)
        _set(field, on);
}

void RecordEditor::choose(int field, int option)
{
    if (field < 0 || field >= _module.fields.size())
        return;
    // The option's text is stored, not its position, since the text is what goes into the cell. A
    // field without options ignores the call.
    const QStringList &options = _module.fields.at(field).options;
    if (option >= 0 && option < options.size())
        _set(field, options.at(option));
}

QVariant RecordEditor::value(int field) const
{
    return field >= 0 && field < _values.size() ? _values.at(field) : QVariant();
}

bool RecordEditor::save()
{
    // _page is a QPointer and turns null when the page is destroyed.
    if (!_page)
        return false;
    // Changed means different from where the editor started: typing a value and taking it back
    // leaves the cell as it was.
    QList<bool> changed;
    changed.reserve(_values.size());
    for (qsizetype i = 0; i < _values.size(); ++i)
        changed.append(_values.at(i) != _start.at(i));
    return _page->_write(_rowKey, _values, changed);
}

bool RecordEditor::remove()
{
    // The order matters: the page and the key are both checked before they are dereferenced.
    return _page && _rowKey && _page->_remove(*_rowKey);
}

ModulePageModel::ModulePageModel(QObject *parent)
    : QObject(parent)
{}

void ModulePageModel::setState(AppState *state)
{
    assignProperty(_state, state, this, &ModulePageModel::changed);
}

void ModulePageModel::setModuleId(const QString &moduleId)
{
    assignProperty(_moduleId, moduleId, this, &ModulePageModel::changed);
}

QString ModulePageModel::infoLine() const
{
    if (!_error.isEmpty())
        return {};
    // The leading :: picks the free function; without it the name would mean this method.
    return ::infoLine(!_live, _backendLabel, _module.note);
}

void ModulePageModel::setQuery(const QString &query)
{
    if (_query == query)
        return;
    _query = query;
    // Done before the signal, so its handlers already find the filtered rows.
    _refreshShown();
    Q_EMIT queryChanged();
}

void ModulePageModel::componentComplete()
{
    // QML calls this after the initial property values are set, so open() sees both the state and
    // the module id.
    open();
}

// Opening again drops local edits and takes fresh rows, but keeps the search. _nextKey is not
// reset, so old keys do not come back: if three rows had keys 1 to 3, the next three get 4 to 6,
// and an editor still holding key 2 gets false from save() instead of writing into another row.
void ModulePageModel::open()
{
    const ModuleCatalogue &catalogue = builtInModules();
    const ModuleDef *module = catalogue.find(_moduleId);
    _rows.clear();
    _live = false;
    _backendLabel.clear();
    _error.clear();
    _module = ModuleDef();
    // Comes before the check for an unknown module, because a catalogue that failed to load has no
    // modules and every id would look unknown.
    if (!catalogue.ok()) {
        _error = catalogue.error;
    } else if (!module) {
        _error = QStringLiteral("There is no module \"%1\"").arg(_moduleId);
    } else if (module->kind == ModuleKind::list) {
        _module = *module;
        for (const QStringList &row : module->sampleRows)
            _rows.append(ModuleRow{_nextKey++, row});
    } else if (module->kind == ModuleKind::settings || module->kind == ModuleKind::reports) {
        _error = QStringLiteral("The module \"%1\" opens a screen of its own").arg(_moduleId);
    } else {
        // A live page: what is loaded now; without a session there is simply nothing.
        static const Catalog noCatalog;
        static const QList<TableInfo> noTables;
        const Catalog &catalog = _state ? _state->catalog() : noCatalog;
        const QList<TableInfo> &tables = _state ? _state->tables() : noTables;
        // Whatever kind is left after the two catalogue kinds is shown as a list of tables.
        LivePage page = module->kind == ModuleKind::catalogItems        ? pageFromItems(*module, catalog)
                        : module->kind == ModuleKind::catalogCategories ? pageFromCategories(*module, catalog)
                                                                        : pageFromTables(*module, tables);
        _module = std::move(page.module);
        _live = true;
        if (_state && _state->repository())
            _backendLabel = _state->repository()->sourceLabel();
        for (QStringList &row : page.rows)
            _rows.append(ModuleRow{_nextKey++, std::move(row)});
    }
    _refreshShown();
    Q_EMIT changed();
}

// Looks in the whole working copy, so a row that the search hides can still be edited. Keys start
// at 1, which leaves the negative numbers free to mean a new record. The editor gets no QObject
// parent, so the page does not delete it.
RecordEditor *ModulePageModel::edit(int rowKey)
{
    if (_module.fields.isEmpty())
        return nullptr;
    if (rowKey < 0)
        return new RecordEditor(this, _module, std::nullopt);
    for (const ModuleRow &row : std::as_const(_rows)) {
        if (row.key == rowKey)
            return new RecordEditor(this, _module, row);
    }
    return nullptr;
}

bool ModulePageModel::_write(const std::optional<int> &rowKey, const QList<QVariant> &values,
                             const QList<bool> &changed)
{
    if (rowKey) {
        auto it = std::find_if(_rows.begin(), _rows.end(), [&](const ModuleRow &row) { return row.key == *rowKey; });
        if (it == _rows.end())
            return false;
        // The stored row is the target, so cells that no changed field leads to keep their text.
        it->cells = savedRow(_module, it->cells, values, changed, false);
    } else {
        // savedRow writes only inside the row it is given, so a new one starts with an empty cell
        // for each column.
        QStringList empty;
        for (qsizetype i = 0; i < _module.columns.size(); ++i)
            empty.append(QString());
        _rows.prepend(ModuleRow{_nextKey++, savedRow(_module, empty, values, changed, true)});
    }
    // The search still applies: a saved row that does not match it is not in the table.
    _refreshShown();
    Q_EMIT saved(_live ? QStringLiteral("Saved locally – server write comes with the module endpoint")
                       : QStringLiteral("Saved locally (sample data)"));
    return true;
}

bool ModulePageModel::_remove(int rowKey)
{
    const qsizetype before = _rows.size();
    // Keys are unique within the page, so at most one row goes, and an unchanged size means the
    // key was not found.
    _rows.removeIf([rowKey](const ModuleRow &row) { return row.key == rowKey; });
    if (_rows.size() == before)
        return false;
    _refreshShown();
    return true;
}

void ModulePageModel::_refreshShown()
{
    QList<ModuleRow> shown;
    for (const ModuleRow &row : std::as_const(_rows)) {
        // The key travels with the trimmed cells, so a table row leads back to its full row in
        // _rows.
        if (rowMatches(row.cells, _query))
            shown.append(ModuleRow{row.key, cellsForColumns(row.cells, _module.columns.size())});
    }
    _shown.show(std::move(shown));
}
