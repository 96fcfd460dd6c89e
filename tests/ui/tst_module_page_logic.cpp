/*
 * Checks the plain functions behind the module page and its editor, without opening a window. The
 * main path is the editor's: columnFor ties a field to a column by its label, startValues fills
 * the fields from a row or from defaults, and savedRow writes the values back. Several fields can
 * share one column, so savedRow also needs to know which of them were changed; editOf prepares
 * both lists the way an operator's edits would. The remaining tests cover search, the rows built
 * from live data, the info line, the look of the inputs and the width of the tiles.
 */
#include "ui/management/module_page_logic.h"
#include "ui/management/modules.h"

#include <QTest>

// Allows FieldType as a data column; it has to stand at global scope and before that use.
Q_DECLARE_METATYPE(FieldType)

namespace {

// Decodes as UTF-8, needed for the pound signs and the middle dot in the expected texts.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Looks up a packaged module and ends the whole program if the id is unknown, since a test cannot
// go on without it. The result refers to the catalogue's own entry and is not a copy.
const ModuleDef &module(const char *id)
{
    const ModuleDef *found = builtInModules().find(s(id));
    if (!found)
        qFatal("no module %s", id);
    return *found;
}

// The module the live "Items" page shows, with one product row.
LivePage itemsPage()
{
    // The smallest catalogue that fills a row: one category and one product in it at 8.5. The
    // product has neither sizes nor groups.
    Catalog catalog;
    catalog.categories = {Category{s("c1"), s("Pizzas"), 0}};
    Product product;
    product.id = s("p1");
    product.name = s("Margherita");
    product.categoryId = s("c1");
    product.price = 8.5;
    catalog.products = {product};
    return pageFromItems(module("items"), catalog);
}

// Finds a field by its exact label, so the tests keep working when fields change their order. A
// label that does not exist stops the program.
int fieldIndex(const ModuleDef &def, const char *label)
{
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        if (def.fields.at(i).label == s(label))
            return static_cast<int>(i);
    }
    // qFatal does not return, so no return statement is needed after it.
    qFatal("no field %s", label);
}

// The values and changed marks of an editor whose operator set only `edits`.
struct Edit
{
    // Both lists run parallel to the module's fields: entry i of either one belongs to field i,
    // and savedRow receives them as a pair.
    QList<QVariant> values;
    QList<bool> changed;
};

// Starts from what the editor would show, puts the edits over it and marks the fields whose value
// now differs. A null row stands for a new record. The mark depends on the value and not on the
// act of typing: "Main Kitchen" typed over "Main Kitchen" counts as unchanged.
Edit editOf(const ModuleDef &def, const QStringList *row, const QList<QPair<const char *, QVariant>> &edits)
{
    Edit edit{startValues(def, row), {}};
    // A copy made before the edits; without it there would be nothing left to compare with.
    const QList<QVariant> start = edit.values;
    for (const auto &[label, value] : edits)
        edit.values[fieldIndex(def, label)] = value;
    for (qsizetype i = 0; i < start.size(); ++i)
        edit.changed.append(edit.values.at(i) != start.at(i));
    return edit;
}

} // namespace

class TestModulePageLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A field belongs to a column if its label equals the heading or one contains the other, with
    // case ignored. If several headings fit, the first one counts, and -1 means that the field has
    // no column.
    void columnOfAField_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("column");
        QTest::addRow("same heading") << s("kds") << s("Name") << 0;
        // The label is longer than the heading it contains, and the match leads to column 2.
        QTest::addRow("label holds the heading") << s("kds") << s("Late order alarm (min)") << 2;
        QTest::addRow("no column") << s("kds") << s("Show customer details") << -1;
        // Here the heading is the longer text and the label lies inside it.
        QTest::addRow("heading holds the label, case ignored") << s("printers") << s("Paper size") << 3;
        QTest::addRow("first match wins") << s("printers") << s("Printer name") << 0;
        QTest::addRow("print categories has none") << s("printers") << s("Print categories") << -1;
        // The label contains "Price", so this switch shares a column with the price field itself.
        // The saving tests below show why that matters.
        QTest::addRow("toggle into a text column") << s("addons") << s("Price by size") << 3;
        // "Last name" contains "name" and so lands in the same column as "First name".
        QTest::addRow("last name into the name") << s("drivers") << s("Last name") << 0;
        QTest::addRow("username into the name") << s("operators") << s("Username") << 0;
        QTest::addRow("min stock alert into stock") << s("ingredients") << s("Min stock alert") << 1;
        // A label that merely begins like a shorter word must not be taken for it; this field
        // stays without a column.
        QTest::addRow("minimum is not min") << s("vouchers") << s("Minimum order") << -1;
        QTest::addRow("exact heading") << s("deliveryarea") << s("Charge") << 2;
    }

    void columnOfAField()
    {
        QFETCH(QString, moduleId);
        QFETCH(QString, label);
        QFETCH(int, column);
        // The ids in the data have to exist in the catalogue, because the result of find() is used
        // directly.
        QCOMPARE(columnFor(builtInModules().find(moduleId)->columns, label), column);
    }

    void liveItemsFieldsShareThePriceColumn()
    {
        // Binding a reference to a member of the returned page keeps the whole temporary page
        // alive until the end of the test.
        const ModuleDef &items = itemsPage().module;
        // Three labels contain the heading "Price", so three editor fields compete for column 2.
        for (const char *label : {"Price", "Delivery price", "Dine-in price"})
            QCOMPARE(columnFor(items.columns, s(label)), 2);
        // These fields can be filled in, but the table has no place to show them.
        for (const char *label : {"Description", "Allergens", "Active"})
            QCOMPARE(columnFor(items.columns, s(label)), -1);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        // An empty query matches each row, so clearing the search field brings back the full list.
        QTest::addRow("empty shows all") << QString()
                                         << QStringList{s("Main Kitchen"), s("Pizza Station"), s("Grill Station"), s("Expo / Pass")};
        QTest::addRow("capitals") << s("PIZZA") << QStringList{s("Pizza Station")};
        QTest::addRow("lower case") << s("pizza") << QStringList{s("Pizza Station")};
        // "all" occurs in neither name. It matches the second cell, "All", which shows that the
        // search is not limited to the first column.
        QTest::addRow("any cell") << s("all") << QStringList{s("Main Kitchen"), s("Expo / Pass")};
        QTest::addRow("nothing") << s("sushi") << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        QStringList found;
        for (const QStringList &row : module("kds").sampleRows) {
            if (rowMatches(row, query))
                found.append(row.at(0));
        }
        QCOMPARE(found, shown);
    }

    // A row is brought to the width of the header: missing cells become empty texts and surplus
    // ones are cut off at the end.
    void cellsFitTheColumns()
    {
        QCOMPARE(cellsForColumns({s("a")}, 3), (QStringList{s("a"), QString(), QString()}));
        QCOMPARE(cellsForColumns({s("a"), s("b"), s("c")}, 2), (QStringList{s("a"), s("b")}));
    }

    // "No" and "Inactive" switch the toggle off, whatever their case; any other text leaves it on.
    // "Inactive" contains "active", so looking for that word alone could not tell the two apart.
    void toggleFromACell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("on");
        QTest::addRow("yes") << s("Yes") << true;
        QTest::addRow("no") << s("No") << false;
        QTest::addRow("NO") << s("NO") << false;
        QTest::addRow("inactive") << s("Inactive") << false;
        QTest::addRow("active") << s("Active") << true;
        QTest::addRow("anything else") << s("10 min") << true;
        // An empty cell reads as on, which agrees with the start value of a switch that has no
        // column.
        QTest::addRow("empty") << QString() << true;
    }

    void toggleFromACell()
    {
        QFETCH(QString, cell);
        QFETCH(bool, on);
        QCOMPARE(toggleFromCell(cell), on);
    }

    void startValuesOfANewPrinter()
    {
        // A null row asks for the start values of a new record, one for each field in field order.
        const QList<QVariant> values = startValues(module("printers"), nullptr);
        // Index 2 is the hint of that field: for a new record it is a real value that gets saved,
        // not just a grey example. The switch starts on, and fields with neither hint nor options
        // start empty.
        QCOMPARE(values, (QList<QVariant>{QString(), s("Network (TCP)"), s("192.168.1.50"), s("80mm"), QString(), true,
                                          s("All")}));
    }

    void startValuesOfAnExistingRow()
    {
        const ModuleDef &kds = module("kds");
        const QStringList row = kds.sampleRows.at(0);
        const QList<QVariant> values = startValues(kds, &row);
        QCOMPARE(values.at(0), QVariant(s("Main Kitchen")));
        // Field 1 takes its text from column 2, where its label leads, and not from the cell with
        // its own number.
        QCOMPARE(values.at(1), QVariant(s("10 min")));
        // No column: on, as for a new record.
        QCOMPARE(values.at(2), QVariant(true));
        // The row contains no "Small", so this value is the default: the first of the field's
        // options.
        QCOMPARE(values.at(5), QVariant(s("Small")));

        const ModuleDef &screen = module("customerscreen");
        const QStringList off = screen.sampleRows.at(2);
        // The cell in this row reads as off, so the switch follows the cell and not its default.
        QCOMPARE(startValues(screen, &off).at(2), QVariant(false));

        // A row shorter than the columns: the missing cell gives the field's default.
        const QStringList shortRow{s("Main Kitchen")};
        // The field's column is 2, beyond the end of a row with one cell. The lookup has to notice
        // that and fall back to the empty default.
        QCOMPARE(startValues(kds, &shortRow).at(1), QVariant(QString()));
    }

    // The way back from an editor value to a cell. A switch writes "Yes" or "No", which
    // toggleFromCell reads back as the same state.
    void cellTextOfAValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("true") << QVariant(true) << s("Yes");
        QTest::addRow("false") << QVariant(false) << s("No");
        // An invalid QVariant gives an empty cell.
        QTest::addRow("none") << QVariant() << QString();
        // Text goes through as it is, with no currency sign added or removed.
        QTest::addRow("text") << QVariant(s("£ 4")) << s("£ 4");
    }

    void cellTextOfAValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(cellText(value), text);
    }

    // Saving shows what the operator chose: an untouched field that shares a column with an edited
    // one leaves the edit alone.
    void savingAnExistingRow_data()
    {
        QTest::addColumn<QString>("moduleId");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("saved");
        // Both "Price" and the switch "Price by size" lead to column 3. If the untouched switch
        // wrote as well, its "Yes" would compete with the typed 0.90.
        QTest::addRow("dressing price, switch untouched")
            << s("addons") << 0 << s("Price") << QVariant(s("0.90"))
            << QStringList{s("Mushrooms"), s("Toppings"), s("Vegetable"), s("0.90")};
        // "Last name" holds the old content of the name column, which would undo the new name if
        // it were written.
        QTest::addRow("driver's first name, last name untouched")
            << s("drivers") << 0 << s("First name") << QVariant(s("Tom"))
            << QStringList{s("Tom"), s("07700 900123"), s("Car"), s("LR68 TKN"), s("£11.50/h + 10%")};
        QTest::addRow("operator's name, username untouched")
            << s("operators") << 1 << s("Full name") << QVariant(s("Dan Okafor"))
            << QStringList{s("Dan Okafor"), s("Cashier"), s("••••"), s("Active")};
        // "Min stock alert" also leads to the stock column and still holds the old quantity.
        QTest::addRow("stock, min alert untouched")
            << s("ingredients") << 0 << s("Stock") << QVariant(s("10 kg"))
            << QStringList{s("Mozzarella"), s("10 kg"), s("£6.20"), s("5 kg"), s("Brakewell")};
        // Being a switch does not keep a field from writing; being unchanged does. Once set to
        // off, it puts "No" into the shared column.
        QTest::addRow("a switch the operator flips still writes")
            << s("addons") << 4 << s("Price by size") << QVariant(false)
            << QStringList{s("Garlic Dip"), s("Dips"), s("—"), s("No")};
        QTest::addRow("toggle in an active column") << s("customerscreen") << 2 << s("Active") << QVariant(true)
                                                    << QStringList{s("Free delivery over £20"), s("6 s"), s("Yes")};
        // The value equals the start value, so the field is not marked as changed and the row
        // comes back as it was.
        QTest::addRow("value typed and taken back") << s("kds") << 0 << s("Name") << QVariant(s("Main Kitchen"))
                                                    << QStringList{s("Main Kitchen"), s("All"), s("10 min"), s("Online")};
    }

    void savingAnExistingRow()
    {
        QFETCH(QString, moduleId);
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QVariant, value);
        QFETCH(QStringList, saved);
        const ModuleDef &def = *builtInModules().find(moduleId);
        const QStringList before = def.sampleRows.at(row);
        // Kept in a variable because the edit below holds a bare pointer into it; a temporary
        // would be gone before fieldIndex reads the label.
        const QByteArray labelText = label.toUtf8();
        const Edit edit = editOf(def, &before, {{labelText.constData(), value}});
        // The last argument is false for an existing row: only fields marked as changed write to
        // their column.
        QCOMPARE(savedRow(def, before, edit.values, edit.changed, false), saved);
    }

    void savingALiveItem()
    {
        const LivePage page = itemsPage();
        const QStringList row = page.rows.at(0);
        // Only the price typed: it stays, whatever the other price fields hold.
        Edit edit = editOf(page.module, &row, {{"Price", s("9.00")}});
        // "Delivery price" and "Dine-in price" lead to column 2 as well but were not changed, so
        // they do not write.
        QCOMPARE(savedRow(page.module, row, edit.values, edit.changed, false).at(2), s("9.00"));
        // Several prices typed: the last of them in field order takes the shared column.
        edit = editOf(page.module, &row, {{"Price", s("9.00")}, {"Dine-in price", s("9.50")}});
        // The order of the edits in the list above has no influence, since editOf stores each
        // value at the index of its field.
        QCOMPARE(savedRow(page.module, row, edit.values, edit.changed, false).at(2), s("9.50"));
        // Untouched, the row stays as it was.
        edit = editOf(page.module, &row, {});
        QCOMPARE(savedRow(page.module, row, edit.values, edit.changed, false), row);
    }

    void savingANewRecord()
    {
        // Every field writes its start value; what was typed wins a shared column.
        const ModuleDef &printers = module("printers");
        // A new record begins with one empty cell for each column, the width savedRow is to keep.
        const QStringList empty(printers.columns.size(), QString());
        Edit edit = editOf(printers, nullptr, {{"Printer name", s("Pass Printer")}});
        // With true as the last argument the untouched fields write too, so the connection,
        // address and paper size cells hold their start values. The switch and the text "All"
        // appear in no cell.
        QCOMPARE(savedRow(printers, empty, edit.values, edit.changed, true),
                 (QStringList{s("Pass Printer"), s("Network (TCP)"), s("192.168.1.50"), s("80mm"), QString()}));

        const LivePage page = itemsPage();
        const QStringList blank(page.module.columns.size(), QString());
        edit = editOf(page.module, nullptr, {{"Item name", s("Calzone")}, {"Price", s("10.00")}});
        const QStringList saved = savedRow(page.module, blank, edit.values, edit.changed, true);
        QCOMPARE(saved.at(0), s("Calzone"));
        // Nobody chose a category; "Pizzas" is the first option and therefore the start value.
        QCOMPARE(saved.at(1), s("Pizzas"));
        // The two other price fields have start values of their own for this column. The typed
        // price has to win over them, wherever they stand in the field order.
        QCOMPARE(saved.at(2), s("10.00"));

        const ModuleDef &drivers = module("drivers");
        const QStringList none(drivers.columns.size(), QString());
        edit = editOf(drivers, nullptr, {{"First name", s("Ana")}});
        // "Last name" was left empty and leads to the same column; its empty text must not wipe
        // out "Ana".
        QCOMPARE(savedRow(drivers, none, edit.values, edit.changed, true).at(0), s("Ana"));
    }

    // Live tables write their shape in lower case, while the editor's options are capitalised. The
    // start value therefore keeps the cell's own text, and the box merely shows some option for
    // it.
    void savingALiveTableKeepsAnUntouchedShape()
    {
        const ModuleDef &tables = module("tables");
        TableInfo table;
        table.name = s("T1");
        table.seats = 4;
        table.shape = TableShape::round;
        const LivePage page = pageFromTables(tables, {table});
        const QStringList row = page.rows.at(0);
        // Neither floor nor state was set on the table: the page shows "Ground Floor" and "free"
        // for them.
        QCOMPARE(row, (QStringList{s("T1"), s("4"), s("round"), s("Ground Floor"), s("free")}));
        const int shape = fieldIndex(page.module, "Shape");
        // "Round" stands at index 1, but "round" is not equal to it, so the index falls back to 0,
        // which is "Square".
        QCOMPARE(optionIndex(page.module.fields.at(shape).options, startValues(page.module, &row).at(shape).toString()), 0);
        Edit edit = editOf(page.module, &row, {{"Seats", s("6")}});
        // The seats go from 4 to 6. The shape's value is still "round", the same as its start
        // value, so it is not marked and "Square" is not written.
        QCOMPARE(savedRow(page.module, row, edit.values, edit.changed, false),
                 (QStringList{s("T1"), s("6"), s("round"), s("Ground Floor"), s("free")}));
        edit = editOf(page.module, &row, {{"Shape", s("Square")}});
        // A shape that was really chosen is stored with the option's spelling, capital letter
        // included.
        QCOMPARE(savedRow(page.module, row, edit.values, edit.changed, false).at(2), s("Square"));
    }

    // The line has up to two parts, a source and the backend note, and the separator stands only
    // between two parts that are both present.
    void infoLineParts_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("line");
        // For sample rows the source text is fixed, so the backend column can stay empty.
        QTest::addRow("sample with note") << true << QString() << s("Kitchen screens (KitchenNumber on dressings/items)")
                                          << s("Sample data  ·  Backend: Kitchen screens (KitchenNumber on dressings/items)");
        QTest::addRow("sample without note") << true << QString() << QString() << s("Sample data");
        QTest::addRow("live with note") << false << s("Demo data") << s("Departments") << s("Demo data  ·  Backend: Departments");
        // Without a source the line begins with the note and has no separator in front of it.
        QTest::addRow("live without source") << false << QString() << s("Departments") << s("Backend: Departments");
        QTest::addRow("nothing") << false << QString() << QString() << QString();
    }

    void infoLineParts()
    {
        QFETCH(bool, sample);
        QFETCH(QString, backend);
        QFETCH(QString, note);
        QFETCH(QString, line);
        QCOMPARE(infoLine(sample, backend, note), line);
    }

    // Builds pages from hand-made data and checks the cells, including products and tables with
    // parts left out. Such a page takes title, note, icon and fields from the packaged module but
    // its rows from the data.
    void liveRows()
    {
        Catalog catalog;
        catalog.categories = {Category{s("c1"), s("Pizzas"), 0}, Category{s("c2"), s("Drinks"), 1}};
        Product pizza;
        pizza.id = s("p1");
        pizza.name = s("Margherita");
        pizza.categoryId = s("c1");
        pizza.price = 8.5;
        pizza.sizes = {ProductSize{s("s"), s("Small"), 8.5}, ProductSize{s("l"), s("Large"), 12}};
        AddonGroup base;
        base.name = s("Pizza Base");
        AddonGroup toppings;
        toppings.name = s("Toppings");
        pizza.groups = {base, toppings};
        Product orphan;
        orphan.id = s("p2");
        orphan.name = s("Mystery");
        // No category has this id. The product must still be listed, with an empty category cell.
        orphan.categoryId = s("gone");
        catalog.products = {pizza, orphan};

        const LivePage items = pageFromItems(module("items"), catalog);
        QCOMPARE(items.module.id, s("items"));
        // The live page is an ordinary list, so the same table and editor can handle it.
        QCOMPARE(items.module.kind, ModuleKind::list);
        QCOMPARE(items.module.note, s("Items (+ price announcements)"));
        // The sample rows do not travel along, so they cannot mix with the live ones.
        QVERIFY(items.module.sampleRows.isEmpty());
        // The price cell is the product's own 8.5 written as "£8.50"; the larger size at 12 does
        // not affect it. Names of sizes and groups are joined with a comma and a space, in their
        // given order.
        QCOMPARE(items.rows.at(0), (QStringList{s("Margherita"), s("Pizzas"), s("£8.50"), s("Small, Large"),
                                                s("Pizza Base, Toppings")}));
        // A product without price, sizes or groups gives "£0.00" and empty cells, so the row keeps
        // its five columns.
        QCOMPARE(items.rows.at(1), (QStringList{s("Mystery"), QString(), s("£0.00"), QString(), QString()}));
        QCOMPARE(items.module.fields.size(), 8);
        // The options are the fixed ones of the module. They do not follow the live categories,
        // which are "Pizzas" and "Drinks" here.
        QCOMPARE(items.module.fields.at(1).options, (QStringList{s("Pizzas"), s("Burgers"), s("Sides")}));

        const LivePage categories = pageFromCategories(module("categories"), catalog);
        QCOMPARE(categories.module.columns, (QStringList{s("Category"), s("Items")}));
        // The second column counts the products of a category. "Drinks" is listed with 0, and the
        // product with the unknown category is counted in neither row.
        QCOMPARE(categories.rows, (QList<QStringList>{{s("Pizzas"), s("1")}, {s("Drinks"), s("0")}}));

        TableInfo table;
        table.name = s("Bar 1");
        table.seats = 1;
        table.shape = TableShape::stool;
        table.state = TableState::reserved;
        table.floor = s("Garden");
        TableInfo longTable;
        longTable.name = s("T9");
        longTable.seats = 10;
        longTable.shape = TableShape::long_;
        longTable.state = TableState::busy;
        const LivePage floor = pageFromTables(module("floor"), {table, longTable});
        QCOMPARE(floor.module.title, s("Floor Planner"));
        QCOMPARE(floor.module.note, s("Olvento/GetFloorPlan"));
        // The second table has no floor set and gets "Ground Floor". Shapes and states appear as
        // lower-case words; long_ loses the underscore that C++ needs because long is a keyword.
        QCOMPARE(floor.rows, (QList<QStringList>{{s("Bar 1"), s("1"), s("stool"), s("Garden"), s("reserved")},
                                                 {s("T9"), s("10"), s("long"), s("Ground Floor"), s("busy")}}));
        const LivePage tables = pageFromTables(module("tables"), {table});
        QCOMPARE(tables.module.title, s("Manage Tables"));
        QCOMPARE(tables.module.icon, module("tables").icon);
        // Both table modules share one set of columns and differ in title, icon and note.
        QCOMPARE(tables.module.columns, floor.module.columns);
        // These are the editor's spellings, while the cells hold "square" style words such as
        // "stool"; "Bar stool" differs from its cell by more than the capital letter.
        QCOMPARE(tables.module.fields.at(2).options,
                 (QStringList{s("Square"), s("Round"), s("Long"), s("Bar stool")}));
    }

    // One row for each type that is shown as a typed input. Select and toggle fields have no row
    // here.
    void inputs_data()
    {
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<int>("hints");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("lines");
        QTest::addRow("text") << FieldType::text << 0 << QString() << QString() << 1;
        // The hints are compared as plain integers, so the Qt flags are converted here.
        QTest::addRow("number") << FieldType::number << int(Qt::ImhFormattedNumbersOnly) << QString() << QString() << 1;
        // The pound sign is a prefix beside the input and not part of the value, which is why the
        // typed prices in the other tests come without it.
        QTest::addRow("money") << FieldType::money << int(Qt::ImhFormattedNumbersOnly) << s("£ ") << QString() << 1;
        QTest::addRow("phone") << FieldType::phone << int(Qt::ImhDialableCharactersOnly) << QString() << QString() << 1;
        QTest::addRow("email") << FieldType::email << int(Qt::ImhEmailCharactersOnly) << QString() << QString() << 1;
        QTest::addRow("multiline") << FieldType::multiline << int(Qt::ImhMultiLine) << QString() << QString() << 3;
        // Date and time put no limit on the keyboard and are told apart from plain text by their
        // icon.
        QTest::addRow("date") << FieldType::date << 0 << QString() << s("calendar_today") << 1;
        QTest::addRow("time") << FieldType::time << 0 << QString() << s("schedule") << 1;
    }

    void inputs()
    {
        QFETCH(FieldType, type);
        QFETCH(int, hints);
        QFETCH(QString, prefix);
        QFETCH(QString, icon);
        QFETCH(int, lines);
        const InputLook look = inputLookFor(type);
        QCOMPARE(look.hints, hints);
        QCOMPARE(look.prefix, prefix);
        QCOMPARE(look.trailingIcon, icon);
        QCOMPARE(look.lines, lines);
    }

    // A tile may be at most 190 wide with gaps of 12 between tiles. Two tiles fill 190 + 12 + 190
    // = 392 exactly, so 393 already needs a third column.
    void layout_data()
    {
        QTest::addColumn<double>("gridWidth");
        QTest::addColumn<int>("columns");
        QTest::addRow("narrower than a tile") << 150.0 << 1;
        QTest::addRow("one tile exactly") << 190.0 << 1;
        QTest::addRow("just over one") << 191.0 << 2;
        QTest::addRow("two exactly") << 392.0 << 2;
        QTest::addRow("just over two") << 393.0 << 3;
        QTest::addRow("phone") << 460.0 << 3;
        // Nine tiles are (1700 - 96) / 9 = 178.2 wide; eight would be (1700 - 84) / 8 = 202, which
        // is too wide.
        QTest::addRow("desktop") << 1700.0 << 9;
        // Even without any width there is one column, so dividing the width by the column count
        // stays possible.
        QTest::addRow("nothing") << 0.0 << 1;
    }

    void layout()
    {
        QFETCH(double, gridWidth);
        QFETCH(int, columns);
        QCOMPARE(tileColumns(gridWidth), columns);
        // The gaps are one fewer than the columns, so they come off the width before it is
        // divided.
        const double tile = (gridWidth - 12.0 * (columns - 1)) / columns;
        // The small allowance covers rounding in the division for widths that give exactly 190.
        QVERIFY(tile <= 190.0 + 1e-9);
        // The column count must also be the smallest that works: with one column fewer the tiles
        // would be wider than 190. For 460 and 3 columns that is (460 - 12) / 2 = 224.
        if (columns > 1)
            QVERIFY((gridWidth - 12.0 * (columns - 2)) / (columns - 1) > 190.0);
    }

    // The limit itself counts as wide. The screen test checks the same two widths in a real
    // window, so both have to change together.
    void tabsFormAColumnFrom800()
    {
        QVERIFY(!isWideManagement(799));
        QVERIFY(isWideManagement(800));
    }
};

// Supplies main() for this test program; the include after it adds the meta-object code for the
// class above.
QTEST_MAIN(TestModulePageLogic)
#include "tst_module_page_logic.moc"
