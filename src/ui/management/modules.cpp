/*
 * Reads the module catalogue from JSON into ModuleDef records and answers lookups on it.
 * builtInModules() loads the packaged file on first use and passes it to readModuleCatalogue(),
 * which calls readModule() for each entry and readField() for each field. The helpers throw Broken
 * at the first fault, with a message that says where it is; readModuleCatalogue() catches it and
 * returns an empty catalogue with that text as its error. Callers therefore see a complete
 * catalogue or none.
 */
#include "modules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <array>
#include <optional>

namespace {

// The position of a name in each of these arrays is the numeric value of its enumerator, because
// nameOf and valueNamed cast between the two. A new enumerator needs its name at the same place,
// or later names shift to the wrong value.
constexpr std::array tabNames{"general", "products", "organization", "attributes", "financial", "reports"};
// Indexed by ManageTab like tabNames, so both arrays must keep the same order.
constexpr std::array tabLabels{"General", "Products", "Organization", "Attributes", "Financial", "Reports"};
constexpr std::array kindNames{"list", "settings", "reports", "catalogCategories", "catalogItems", "floor", "tables"};
constexpr std::array typeNames{"text", "number", "money", "phone", "email", "multiline", "select", "toggle", "date", "time"};

template<typename Enum, std::size_t N>
QString nameOf(const std::array<const char *, N> &names, Enum value)
{
    // A negative value becomes a very large index here, so it also ends in the empty text.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

// The comparison is exact, including case: "list" is found, "List" is not.
template<typename Enum, std::size_t N>
std::optional<Enum> valueNamed(const std::array<const char *, N> &names, const QString &name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A fault in the file, with where it is.
struct Broken
{
    QString message;
};

// Without this check a misspelt optional key would pass unnoticed: "colums" would simply read as a
// module with no columns.
void onlyKeys(const QJsonObject &object, const QStringList &allowed, const QString &where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.contains(it.key()))
            throw Broken{where + QStringLiteral(": unknown key ") + quoted(it.key())};
    }
}

QString text(const QJsonObject &object, const QString &key, const QString &where, bool required)
{
    const QJsonValue value = object.value(key);
    // Only an absent key counts as left out. A JSON null is a value of another type and fails the
    // next check, and so does a required key that is absent.
    if (value.isUndefined() && !required)
        return {};
    if (!value.isString())
        throw Broken{where + QStringLiteral(": ") + quoted(key) + QStringLiteral(" must be a text")};
    const QString result = value.toString();
    if (required && result.isEmpty())
        throw Broken{where + QStringLiteral(": ") + quoted(key) + QStringLiteral(" must not be empty")};
    return result;
}

// An absent list reads as empty, while a null or a single text in its place is a fault. One entry
// that is not a text rejects the whole list.
QStringList texts(const QJsonValue &value, const QString &what, const QString &where)
{
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw Broken{where + QStringLiteral(": ") + what + QStringLiteral(" must be a list of texts")};
    QStringList result;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        if (!entry.isString())
            throw Broken{where + QStringLiteral(": ") + what + QStringLiteral(" must be a list of texts")};
        result.append(entry.toString());
    }
    return result;
}

template<typename Enum, std::size_t N>
Enum enumValue(const QJsonObject &object, const QString &key, const std::array<const char *, N> &names,
               const QString &where)
{
    // Read as required, so there is no default: the key must be present and hold one of the names.
    const QString name = text(object, key, where, true);
    const std::optional<Enum> value = valueNamed<Enum>(names, name);
    if (!value)
        throw Broken{where + QStringLiteral(": unknown ") + key + QStringLiteral(" ") + quoted(name)};
    return *value;
}

FieldDef readField(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw Broken{where + QStringLiteral(": must be an object")};
    const QJsonObject object = value.toObject();
    FieldDef field;
    // Read before the other keys so that their messages can name the field, as in: Module 3
    // "staff", field 2 "Role": a select field needs options.
    field.label = text(object, QStringLiteral("label"), where, true);
    const QString named = where + QLatin1Char(' ') + quoted(field.label);
    onlyKeys(object, {QStringLiteral("label"), QStringLiteral("type"), QStringLiteral("options"), QStringLiteral("hint")},
             named);
    field.type = enumValue<FieldType>(object, QStringLiteral("type"), typeNames, named);
    field.options = texts(object.value(QStringLiteral("options")), QStringLiteral("options"), named);
    field.hint = text(object, QStringLiteral("hint"), named, false);
    // Guarantees that a select field from the file has a first option, which startValues uses for
    // a new record.
    if (field.type == FieldType::select && field.options.isEmpty())
        throw Broken{named + QStringLiteral(": a select field needs options")};
    // startValues takes the first option of any field that has options, so options on a text field
    // would replace its hint as the start value.
    if (field.type != FieldType::select && !field.options.isEmpty())
        throw Broken{named + QStringLiteral(": only a select field has options")};
    return field;
}

ModuleDef readModule(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw Broken{where + QStringLiteral(": must be an object")};
    const QJsonObject object = value.toObject();
    ModuleDef module;
    module.id = text(object, QStringLiteral("id"), where, true);
    // From here on messages carry the position and the id. Until the id is read, the position is
    // all there is to point at the entry.
    const QString named = where + QLatin1Char(' ') + quoted(module.id);
    onlyKeys(object,
             {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("icon"), QStringLiteral("tab"),
              QStringLiteral("kind"), QStringLiteral("note"), QStringLiteral("columns"), QStringLiteral("rows"),
              QStringLiteral("fields")},
             named);
    module.title = text(object, QStringLiteral("title"), named, true);
    module.icon = text(object, QStringLiteral("icon"), named, true);
    module.tab = enumValue<ManageTab>(object, QStringLiteral("tab"), tabNames, named);
    module.kind = enumValue<ModuleKind>(object, QStringLiteral("kind"), kindNames, named);
    module.note = text(object, QStringLiteral("note"), named, false);
    // Must be read before the rows, whose length is checked against it.
    module.columns = texts(object.value(QStringLiteral("columns")), QStringLiteral("columns"), named);

    const QJsonValue rows = object.value(QStringLiteral("rows"));
    if (!rows.isUndefined() && !rows.isArray())
        throw Broken{named + QStringLiteral(": rows must be a list")};
    // toArray() gives an empty array for an absent value, so a module without rows skips the loop.
    const QJsonArray rowArray = rows.toArray();
    for (qsizetype i = 0; i < rowArray.size(); ++i) {
        // arg() applies to the literal alone and not to the joined text, so a % sign in a module's
        // id is left as it is. Rows are counted from 1 in messages.
        const QString rowWhere = named + QStringLiteral(", row %1").arg(i + 1);
        const QStringList row = texts(rowArray.at(i), QStringLiteral("the row"), rowWhere);
        // Every sample row is as wide as the table. Three cells under four columns in the second
        // row give: row 2: 3 cells for 4 columns.
        if (row.size() != module.columns.size())
            throw Broken{rowWhere + QStringLiteral(": %1 cells for %2 columns").arg(row.size()).arg(module.columns.size())};
        module.sampleRows.append(row);
    }

    const QJsonValue fields = object.value(QStringLiteral("fields"));
    if (!fields.isUndefined() && !fields.isArray())
        throw Broken{named + QStringLiteral(": fields must be a list")};
    const QJsonArray fieldArray = fields.toArray();
    QSet<QString> labels;
    for (qsizetype i = 0; i < fieldArray.size(); ++i) {
        FieldDef field = readField(fieldArray.at(i), named + QStringLiteral(", field %1").arg(i + 1));
        // Fields find their column by label, so two equal labels would read and write the same
        // cell.
        if (labels.contains(field.label))
            throw Broken{named + QStringLiteral(": two fields are labelled ") + quoted(field.label)};
        labels.insert(field.label);
        module.fields.append(std::move(field));
    }

    // Runs last because it needs the kind and all three lists. Pages of the other kinds do not use
    // a table from the file, so one given there would have no effect.
    if (!kindHasOwnTable(module.kind)
        && (!module.columns.isEmpty() || !module.sampleRows.isEmpty() || !module.fields.isEmpty()))
        throw Broken{named + QStringLiteral(": a module of kind ") + quoted(moduleKindName(module.kind))
                     + QStringLiteral(" takes its columns, rows and fields from elsewhere and has none of its own")};
    return module;
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference can be
// kept.
const QList<ManageTab> &manageTabs()
{
    static const QList<ManageTab> tabs{ManageTab::general,    ManageTab::products,  ManageTab::organization,
                                       ManageTab::attributes, ManageTab::financial, ManageTab::reports};
    return tabs;
}

QString manageTabLabel(ManageTab tab)
{
    return nameOf(tabLabels, tab);
}

QString manageTabName(ManageTab tab)
{
    return nameOf(tabNames, tab);
}

QString moduleKindName(ModuleKind kind)
{
    return nameOf(kindNames, kind);
}

QString fieldTypeName(FieldType type)
{
    return nameOf(typeNames, type);
}

bool kindHasOwnTable(ModuleKind kind)
{
    return kind == ModuleKind::list;
}

// Returns a pointer into the catalogue's own list: it holds only as long as the catalogue exists
// and its list is not changed. For builtInModules() that is the rest of the run.
const ModuleDef *ModuleCatalogue::find(const QString &id) const
{
    for (const ModuleDef &module : modules) {
        if (module.id == id)
            return &module;
    }
    return nullptr;
}

// Returns copies, in the order of the file.
QList<ModuleDef> ModuleCatalogue::modulesOf(ManageTab tab) const
{
    QList<ModuleDef> result;
    for (const ModuleDef &module : modules) {
        if (module.tab == tab)
            result.append(module);
    }
    return result;
}

ModuleCatalogue readModuleCatalogue(const QByteArray &json)
{
    ModuleCatalogue catalogue;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Parse errors are reported through the return value, before the try block, because they come
    // with an offset instead of a module's position.
    if (parseError.error != QJsonParseError::NoError) {
        catalogue.error = QStringLiteral("The module catalogue is not valid JSON at offset %1: %2")
                              .arg(parseError.offset)
                              .arg(parseError.errorString());
        return catalogue;
    }
    try {
        if (!document.isObject())
            throw Broken{QStringLiteral("The module catalogue must be an object with a list of modules")};
        const QJsonObject root = document.object();
        onlyKeys(root, {QStringLiteral("modules")}, QStringLiteral("The module catalogue"));
        const QJsonValue modules = root.value(QStringLiteral("modules"));
        if (!modules.isArray())
            throw Broken{QStringLiteral("The module catalogue must be an object with a list of modules")};
        const QJsonArray array = modules.toArray();
        QSet<QString> ids;
        for (qsizetype i = 0; i < array.size(); ++i) {
            ModuleDef module = readModule(array.at(i), QStringLiteral("Module %1").arg(i + 1));
            // Ids must be unique because find() stops at the first match, and a second module with
            // the same id could not be reached.
            if (ids.contains(module.id))
                throw Broken{QStringLiteral("Module %1: the id %2 is taken by an earlier module").arg(i + 1).arg(quoted(module.id))};
            ids.insert(module.id);
            catalogue.modules.append(std::move(module));
        }
    } catch (const Broken &broken) {
        // Drops the modules read before the fault. If the fifth entry is broken, the four good
        // ones go too, so a partial catalogue cannot pass for a full one.
        catalogue.modules.clear();
        catalogue.error = broken.message;
    }
    return catalogue;
}

// The static is initialised once, on the first call, and its result is kept whether or not loading
// worked. A failure is not tried again during the run, and later calls return the same error.
const ModuleCatalogue &builtInModules()
{
    static const ModuleCatalogue catalogue = [] {
        // The ":/" prefix makes this a path in the resources compiled into the program, not on the
        // disk.
        QFile file(QStringLiteral(":/Olvento/management/modules.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            ModuleCatalogue missing;
            missing.error = QStringLiteral("The module catalogue is missing from the program");
            return missing;
        }
        return readModuleCatalogue(file.readAll());
    }();
    return catalogue;
}
