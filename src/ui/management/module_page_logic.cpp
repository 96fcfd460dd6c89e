/*
 * Turns a module's definition and row texts into what the table and the record editor need, and
 * turns the editor's values back into a row. columnFor links the two directions: startValues uses
 * it to find the cell a field reads, savedRow to find the cell it writes. The pageFrom functions
 * build a list module and its rows out of loaded data, so such a page then goes through the same
 * functions as one with sample rows. Everything here works on its arguments and keeps no state
 * between calls.
 */
#include "module_page_logic.h"

#include "ui/formats.h"

#include <QtMath>

// Two passes, so that an exact heading further right beats a partial one further left. With the
// columns of pageFromItems, "Price" equals heading 2, while "Delivery price" and "Dine-in price"
// reach the same column 2 because they contain "price". "Allergens" matches no heading and gives
// -1.
int columnFor(const QStringList &columns, const QString &label)
{
    const QString wanted = label.toLower();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).toLower() == wanted)
            return static_cast<int>(i);
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString heading = columns.at(i).toLower();
        if (wanted.contains(heading) || heading.contains(wanted))
            return static_cast<int>(i);
    }
    return -1;
}

bool rowMatches(const QStringList &row, const QString &query)
{
    if (query.isEmpty())
        return true;
    const QString wanted = query.toLower();
    for (const QString &cell : row) {
        if (cell.toLower().contains(wanted))
            return true;
    }
    return false;
}

QStringList cellsForColumns(const QStringList &row, qsizetype columnCount)
{
    // mid() cuts a long row to columnCount and stops early at the end of a short one, so the loop
    // below only has to pad.
    QStringList cells = row.mid(0, columnCount);
    while (cells.size() < columnCount)
        cells.append(QString());
    return cells;
}

// Reads back what cellText writes for a bool: "Yes" gives true and "No" gives false. An empty cell
// counts as on.
bool toggleFromCell(const QString &cell)
{
    const QString value = cell.toLower();
    return value != QLatin1String("no") && value != QLatin1String("inactive");
}

QList<QVariant> startValues(const ModuleDef &module, const QStringList *row)
{
    QList<QVariant> values;
    values.reserve(module.fields.size());
    for (const FieldDef &field : module.fields) {
        const int column = columnFor(module.columns, field.label);
        // When the row ends before this column, the field falls back to the same defaults as in a
        // new record.
        if (row && column >= 0 && column < row->size()) {
            const QString &cell = row->at(column);
            values.append(field.type == FieldType::toggle ? QVariant(toggleFromCell(cell)) : QVariant(cell));
        } else if (field.type == FieldType::toggle) {
            values.append(QVariant(true));
        } else if (!field.options.isEmpty()) {
            values.append(QVariant(field.options.first()));
        } else {
            // The hint is a real start value here: savedRow writes it into a new record when the
            // operator leaves the field alone and the field has a column.
            values.append(QVariant(field.hint));
        }
    }
    return values;
}

QString cellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Checked before toString(), which would turn a bool into "true" or "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    return value.toString();
}

// Within one pass the later field wins a shared column. In a new item "Price", "Delivery price"
// and "Dine-in price" all lead to column 2. If only "Price" was set, to 9.50, the first pass
// writes the empty texts of the other two and the second pass writes 9.50 over them. A single pass
// in field order would leave the cell empty.
QStringList savedRow(const ModuleDef &module, QStringList target, const QList<QVariant> &values,
                     const QList<bool> &changed, bool newRecord)
{
    auto write = [&](bool changedPass) {
        for (qsizetype i = 0; i < module.fields.size() && i < values.size(); ++i) {
            // A field without a flag counts as unchanged.
            const bool fieldChanged = i < changed.size() && changed.at(i);
            if (fieldChanged != changedPass)
                continue;
            const int column = columnFor(module.columns, module.fields.at(i).label);
            // The row does not grow: a value whose column is -1 or past the row's end is dropped,
            // so a new record must come in at full width.
            if (column >= 0 && column < target.size())
                target[column] = cellText(values.at(i));
        }
    };
    if (newRecord)
        write(false);
    write(true);
    return target;
}

QString infoLine(bool sampleData, const QString &backendLabel, const QString &note)
{
    QStringList parts;
    const QString source = sampleData ? QStringLiteral("Sample data") : backendLabel;
    if (!source.isEmpty())
        parts.append(source);
    if (!note.isEmpty())
        parts.append(QStringLiteral("Backend: ") + note);
    return parts.join(QStringLiteral("  ·  "));
}

int optionIndex(const QStringList &options, const QString &value)
{
    const qsizetype index = options.indexOf(value);
    // RecordEditor::fields asks for a position for every field, and one without options gets 0
    // too.
    return index < 0 ? 0 : static_cast<int>(index);
}

namespace {

// The module a live page shows: the tile's identity with the given table.
ModuleDef liveModule(const ModuleDef &module, QStringList columns, QList<FieldDef> fields)
{
    // A catalogue entry of a live kind has no columns or fields of its own (readModule refuses
    // them), so the caller supplies both, and the kind becomes list to match.
    ModuleDef live;
    live.id = module.id;
    live.title = module.title;
    live.icon = module.icon;
    live.tab = module.tab;
    live.note = module.note;
    live.kind = ModuleKind::list;
    live.columns = std::move(columns);
    live.fields = std::move(fields);
    return live;
}

FieldDef field(const char *label, FieldType type, QStringList options = {})
{
    // With an empty hint, the text inputs of a live page start blank in a new record.
    return FieldDef{QString::fromUtf8(label), type, std::move(options), QString()};
}

QString joinedNames(const auto &records)
{
    QStringList names;
    for (const auto &record : records)
        names.append(record.name);
    return names.join(QStringLiteral(", "));
}

} // namespace

LivePage pageFromItems(const ModuleDef &module, const Catalog &catalog)
{
    LivePage page;
    page.module = liveModule(
        module,
        {QStringLiteral("Item"), QStringLiteral("Category"), QStringLiteral("Price"), QStringLiteral("Sizes"),
         QStringLiteral("Dressing groups")},
        {field("Item name", FieldType::text),
         field("Category", FieldType::select, {QStringLiteral("Pizzas"), QStringLiteral("Burgers"), QStringLiteral("Sides")}),
         field("Price", FieldType::money), field("Delivery price", FieldType::money),
         field("Dine-in price", FieldType::money), field("Description", FieldType::multiline),
         field("Allergens", FieldType::text), field("Active", FieldType::toggle)});
    // The cells must follow the order of the headings above, because the position columnFor finds
    // among the headings is used as the index into the row.
    for (const Product &product : catalog.products) {
        // Stays empty when no category has the product's id.
        QString category;
        for (const Category &each : catalog.categories) {
            if (each.id == product.categoryId) {
                category = each.name;
                break;
            }
        }
        page.rows.append({product.name, category, money(product.price), joinedNames(product.sizes),
                          joinedNames(product.groups)});
    }
    return page;
}

LivePage pageFromCategories(const ModuleDef &module, const Catalog &catalog)
{
    LivePage page;
    page.module = liveModule(module, {QStringLiteral("Category"), QStringLiteral("Items")},
                             {field("Category name", FieldType::text), field("Display order", FieldType::number),
                              field("Active", FieldType::toggle)});
    // The outer loop runs over the categories, so one without products still gets its row, with
    // the count 0.
    for (const Category &category : catalog.categories) {
        qsizetype count = 0;
        for (const Product &product : catalog.products) {
            if (product.categoryId == category.id)
                ++count;
        }
        page.rows.append({category.name, QString::number(count)});
    }
    return page;
}

QString tableShapeName(TableShape shape)
{
    // There is no default branch, so a compiler can warn about a shape without a name. The return
    // at the end covers values outside the enumerators.
    switch (shape) {
    case TableShape::round:
        return QStringLiteral("round");
    case TableShape::square:
        return QStringLiteral("square");
    case TableShape::long_:
        return QStringLiteral("long");
    case TableShape::stool:
        return QStringLiteral("stool");
    }
    return {};
}

QString tableStateName(TableState state)
{
    switch (state) {
    case TableState::free:
        return QStringLiteral("free");
    case TableState::busy:
        return QStringLiteral("busy");
    case TableState::reserved:
        return QStringLiteral("reserved");
    }
    return {};
}

LivePage pageFromTables(const ModuleDef &module, const QList<TableInfo> &tables)
{
    LivePage page;
    page.module = liveModule(
        module,
        {QStringLiteral("Table"), QStringLiteral("Seats"), QStringLiteral("Shape"), QStringLiteral("Floor"),
         QStringLiteral("Status")},
        {field("Table name", FieldType::text), field("Seats", FieldType::number),
         field("Shape", FieldType::select,
               {QStringLiteral("Square"), QStringLiteral("Round"), QStringLiteral("Long"), QStringLiteral("Bar stool")}),
         field("Floor", FieldType::select,
               {QStringLiteral("Ground Floor"), QStringLiteral("First Floor"), QStringLiteral("Garden")})});
    for (const TableInfo &table : tables) {
        // "Status" is a column without a matching field: the editor does not offer it, and
        // savedRow leaves that cell as it was.
        page.rows.append({table.name, QString::number(table.seats), tableShapeName(table.shape), table.floor,
                          tableStateName(table.state)});
    }
    return page;
}

InputLook inputLookFor(FieldType type)
{
    // Each case sets only what differs from the InputLook defaults of no hints and one line.
    InputLook look;
    switch (type) {
    case FieldType::number:
        look.hints = Qt::ImhFormattedNumbersOnly;
        break;
    case FieldType::money:
        look.hints = Qt::ImhFormattedNumbersOnly;
        look.prefix = QStringLiteral("£ ");
        break;
    case FieldType::phone:
        look.hints = Qt::ImhDialableCharactersOnly;
        break;
    case FieldType::email:
        look.hints = Qt::ImhEmailCharactersOnly;
        break;
    case FieldType::multiline:
        look.hints = Qt::ImhMultiLine;
        look.lines = 3;
        break;
    case FieldType::date:
        look.trailingIcon = QStringLiteral("calendar_today");
        break;
    case FieldType::time:
        look.trailingIcon = QStringLiteral("schedule");
        break;
    case FieldType::text:
    case FieldType::select:
    case FieldType::toggle:
        break;
    }
    return look;
}

bool isWideManagement(double windowWidth)
{
    return windowWidth >= manageWideWidth;
}

int tileColumns(double gridWidth)
{
    constexpr double widest = 190.0;
    constexpr double gap = 12.0;
    // Written as a negation so that a NaN width also ends here with one column.
    if (!(gridWidth > widest))
        return 1;
    // n columns of width (w - gap * (n - 1)) / n, the fewest for which that is at most 190.
    return qMax(1, static_cast<int>(qCeil((gridWidth + gap) / (widest + gap) - 1e-9)));
}
