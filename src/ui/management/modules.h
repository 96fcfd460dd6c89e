#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The back-office modules the management screen offers, read from a packaged JSON catalogue
// (modules.json beside this file). Adding a module is an entry there, not a screen of its own.

// The tab a module's tile appears under, in the order the tabs are shown.
enum class ManageTab
{
    general,
    products,
    organization,
    attributes,
    financial,
    reports
};

// What a tile opens.
enum class ModuleKind
{
    list,              // a module page over the module's own columns, sample rows and fields
    settings,          // the settings screen
    reports,           // the sales report
    catalogCategories, // a module page over the loaded catalogue's categories
    catalogItems,      // a module page over the loaded catalogue's products
    floor,             // a module page over the loaded floor plan
    tables             // the same, under its own title
};

// How a field is edited.
enum class FieldType
{
    text,
    number,
    money,
    phone,
    email,
    multiline,
    select,
    toggle,
    date,
    time
};

// One field of a module's edit form.
struct FieldDef
{
    // The caption (translated when shown), the key of its value while editing, and what finds its
    // column.
    QString label;
    FieldType type = FieldType::text;
    // The choices of a select field; empty for the other types.
    QStringList options;
    // The text a new record starts with in a field without options; usually empty.
    QString hint;
};

struct ModuleDef
{
    QString id;
    QString title;
    // A Material icon ligature name.
    QString icon;
    ManageTab tab = ManageTab::general;
    ModuleKind kind = ModuleKind::list;
    QStringList columns;
    QList<QStringList> sampleRows;
    // Empty: the page offers no adding and no editing.
    QList<FieldDef> fields;
    // The back-office source of the module; may be empty.
    QString note;
};

// All six tabs in order, and their labels (translation keys).
const QList<ManageTab> &manageTabs();
QString manageTabLabel(ManageTab tab);

// The names the catalogue file uses for the enumerations: the value names ("general",
// "catalogItems", "multiline"). Empty for a value out of range.
QString manageTabName(ManageTab tab);
QString moduleKindName(ModuleKind kind);
QString fieldTypeName(FieldType type);

// True for the kinds whose pages take columns, rows and fields from elsewhere.
bool kindHasOwnTable(ModuleKind kind);

// A catalogue read from its file: the modules in file order, or what is wrong with the file. A
// broken catalogue yields no modules at all, so no half-read module is ever shown.
struct ModuleCatalogue
{
    QList<ModuleDef> modules;
    QString error;

    bool ok() const { return error.isEmpty(); }
    const ModuleDef *find(const QString &id) const;
    // The modules of one tab, in catalogue order.
    QList<ModuleDef> modulesOf(ManageTab tab) const;
};

// Reads and checks a catalogue: every value of the right type, no unknown key, ids unique, every
// sample row exactly as wide as the columns, select fields with options and other fields without,
// field labels unique within their module (the editor keeps values by label), and the kinds that
// build their pages elsewhere without columns, rows or fields. The error names the module and the
// field it is about.
ModuleCatalogue readModuleCatalogue(const QByteArray &json);

// The catalogue packaged with the program, read once.
const ModuleCatalogue &builtInModules();
