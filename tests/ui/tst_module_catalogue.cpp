/*
 * Checks the module catalogue in two ways: the one packaged with the program is compared with
 * fixed expectations, and short hand-written JSON texts go through readModuleCatalogue to test how
 * it reports errors and fills in defaults. The packaged catalogue comes from builtInModules() and
 * is only read, so the tests do not depend on their order. Tests that look modules up go through
 * find() by id or modulesOf() by tab. A change to the packaged modules usually has to be repeated
 * in the counts, id lists and exact texts here.
 */
#include "ui/management/modules.h"

#include <QSet>
#include <QTest>

// Lets QTest keep a ManageTab in a data column and fetch it again. It has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(ManageTab)

namespace {

// Decodes as UTF-8, so that the pound sign, dashes and arrows below compare as single characters.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A one-module catalogue around the given module object text.
QByteArray catalogueWith(const char *module)
{
    // The given module is the only one in the list, which is why the expected errors below speak
    // of "Module 1".
    return QByteArray("{\"modules\": [") + module + "]}";
}

} // namespace

// The catalogue is tested without a window or a session; only the functions of modules.h are
// called.
class TestModuleCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers the rules that the pages can count on for any packaged module: unique ids and icons,
    // rows as wide as the header, and options on select fields alone.
    void packagedCatalogueHoldsItsInvariants()
    {
        const ModuleCatalogue &catalogue = builtInModules();
        // Comes first and prints the reader's own message, which says more than the wrong module
        // count that would follow from a catalogue that failed to load.
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        // The sum of the six tabs: 13 + 6 + 5 + 8 + 3 + 5. A new module changes this number, the
        // id list of its tab below and the tile count in the screen tests.
        QCOMPARE(catalogue.modules.size(), 40);

        QSet<QString> ids;
        QSet<QString> icons;
        for (const ModuleDef &module : catalogue.modules) {
            // The id goes into the failure messages, because inside the loop the line number alone
            // would not say which module broke the rule.
            const QByteArray where = module.id.toUtf8();
            // Looked up before it is inserted; the other way round each id would be found as its
            // own duplicate.
            QVERIFY2(!ids.contains(module.id), where);
            ids.insert(module.id);
            QVERIFY2(!icons.contains(module.icon), where + " shares its icon");
            icons.insert(module.icon);
            // A row needs exactly one cell for each heading, neither fewer nor more.
            for (const QStringList &row : module.sampleRows)
                QVERIFY2(row.size() == module.columns.size(), where);
            // The rule holds in both directions: a select field without options has nothing to
            // choose from, and options on another type would have no use.
            for (const FieldDef &field : module.fields)
                QVERIFY2(field.type == FieldType::select ? !field.options.isEmpty() : field.options.isEmpty(),
                         where + " " + field.label.toUtf8());
            // The other kinds get their contents from elsewhere, so columns, rows or fields
            // written in the catalogue would contradict them.
            if (module.kind != ModuleKind::list) {
                QVERIFY2(module.columns.isEmpty() && module.sampleRows.isEmpty() && module.fields.isEmpty(), where);
            } else {
                // Fields are left out of this condition on purpose, since a list without fields is
                // valid: the reports further down have none.
                QVERIFY2(!module.columns.isEmpty() && !module.sampleRows.isEmpty(), where);
            }
        }
    }

    // Holds the complete id list of each tab in the order the catalogue gives them. A module that
    // is missing, added or moved within its tab makes the comparison fail.
    void tabsHoldTheirModulesInOrder_data()
    {
        QTest::addColumn<ManageTab>("tab");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("ids");
        QTest::addRow("general") << ManageTab::general << s("General")
                                 << QStringList{s("kds"), s("printers"), s("cardmachines"), s("floor"), s("tables"),
                                                s("deliveryscreen"), s("customerscreen"), s("workstations"), s("kiosks"),
                                                s("settings"), s("vouchers"), s("campaigns"), s("bookings")};
        QTest::addRow("products") << ManageTab::products << s("Products")
                                  << QStringList{s("menus"), s("sizes"), s("categories"), s("addoncats"), s("addons"),
                                                 s("items")};
        QTest::addRow("organization") << ManageTab::organization << s("Organization")
                                      << QStringList{s("shifts"), s("drivers"), s("customers"), s("operators"), s("clock")};
        QTest::addRow("attributes") << ManageTab::attributes << s("Attributes")
                                    << QStringList{s("ingredients"), s("nutrition"), s("suppliers"), s("mintable"),
                                                   s("deliverycharge"), s("deliveryarea"), s("appliances"), s("tasks")};
        QTest::addRow("financial") << ManageTab::financial << s("Financial")
                                   << QStringList{s("paymethods"), s("expenses"), s("cashup")};
        QTest::addRow("reports") << ManageTab::reports << s("Reports")
                                 << QStringList{s("overview"), s("xreport"), s("zreport"), s("driverreport"), s("activity")};
    }

    void tabsHoldTheirModulesInOrder()
    {
        QFETCH(ManageTab, tab);
        QFETCH(QString, label);
        QFETCH(QStringList, ids);
        QStringList found;
        for (const ModuleDef &module : builtInModules().modulesOf(tab))
            found.append(module.id);
        // Comparing the whole lists checks order and completeness together.
        QCOMPARE(found, ids);
        QCOMPARE(manageTabLabel(tab), label);
    }

    // A few entries character for character, where a slip is easy: dashes, the inch sign, the
    // pound sign, hints and the order of options.
    void entriesAreExact()
    {
        const ModuleCatalogue &catalogue = builtInModules();
        const ModuleDef *kds = catalogue.find(s("kds"));
        // Ends the test with a clear message before the pointer is used.
        QVERIFY(kds);
        QCOMPARE(kds->title, s("KDS Screens"));
        QCOMPARE(kds->icon, s("soup_kitchen"));
        QCOMPARE(kds->note, s("Kitchen screens (KitchenNumber on dressings/items)"));
        // The third cell is a dash standing for no value, a long one that is easily mistyped as a
        // hyphen.
        QCOMPARE(kds->sampleRows.at(3), (QStringList{s("Expo / Pass"), s("All"), s("—"), s("Online")}));
        // The order matters beyond the display: a new record starts with the first option, here
        // "Small".
        QCOMPARE(kds->fields.at(5).options, (QStringList{s("Small"), s("Medium"), s("Large")}));

        const ModuleDef *printers = catalogue.find(s("printers"));
        QVERIFY(printers);
        QCOMPARE(printers->icon, s("print"));
        QCOMPARE(printers->fields.at(2).hint, s("192.168.1.50"));

        // The inch sign is a plain double quote, escaped here for C++ and in need of escaping in
        // JSON as well.
        QCOMPARE(catalogue.find(s("sizes"))->sampleRows.at(0).at(0), s("Small 10\""));
        QCOMPARE(catalogue.find(s("sizes"))->note, s("Item styles / dimensions (SubDressing ↔ Matrix)"));
        QCOMPARE(catalogue.find(s("cardmachines"))->note,
                 s("Agent pos.devices / pos.pay (Dojo, Stripe Terminal, Tap to Pay – roadmap)"));
        QCOMPARE(catalogue.find(s("vouchers"))->sampleRows.at(3).at(0), s("£5OFF30"));
        // The placeholder in braces is part of the hint text and has to arrive unchanged.
        QCOMPARE(catalogue.find(s("campaigns"))->fields.at(4).hint,
                 s("Hi {first_name}, 20% off this weekend with WEEKEND20"));
        QCOMPARE(catalogue.find(s("ingredients"))->sampleRows.at(2).at(1), s("3.1 kg ⚠"));
        // The last three texts fit together: 1,482.20 + 40.55 = 1,522.75. Changing one amount
        // means changing the total too.
        QCOMPARE(catalogue.find(s("zreport"))->sampleRows.at(3),
                 (QStringList{s("Total"), s("56"), s("£1,482.20"), s("£40.55"), s("£1,522.75")}));
        // The people named in one module are the same people in the others.
        const ModuleDef *drivers = catalogue.find(s("drivers"));
        QStringList driverNames;
        for (const QStringList &row : drivers->sampleRows)
            driverNames.append(row.at(0));
        // The options are the driver names in row order, followed by one more entry. Renaming a
        // driver or changing the order of the rows therefore has to be done in both modules.
        QCOMPARE(catalogue.find(s("deliveryscreen"))->fields.at(0).options, driverNames + QStringList{s("Stuart courier")});
        QStringList operatorNames;
        // Only the first three operators are offered for clocking, so the comparison stops after
        // row 2.
        for (const QStringList &row : catalogue.find(s("operators"))->sampleRows.mid(0, 3))
            operatorNames.append(row.at(0));
        QCOMPARE(catalogue.find(s("clock"))->fields.at(0).options, operatorNames);

        // With no fields there is nothing an editor could show. The screen test for "xreport"
        // relies on this module having no add or edit controls.
        for (const char *id : {"xreport", "zreport", "driverreport", "activity"})
            QVERIFY2(catalogue.find(s(id))->fields.isEmpty(), id);
    }

    // Gives each faulty text together with the beginning of the message it must produce. Messages
    // count modules, rows and fields from 1, unlike the indexes in the code, and quote the
    // module's id once it is known.
    void brokenEntriesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // The text breaks off after the opening bracket, so the JSON parser itself rejects it.
        QTest::addRow("not JSON") << QByteArray("{\"modules\": [") << s("The module catalogue is not valid JSON");
        // This is valid JSON, but "modules" holds an object where a list is required.
        QTest::addRow("no list") << QByteArray("{\"modules\": {}}")
                                 << s("The module catalogue must be an object with a list of modules");
        // The raw string literals allow the JSON quotes to stand without backslashes. The misspelt
        // key is reported and not silently passed over, which would leave the module without its
        // columns.
        QTest::addRow("unknown key") << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "colums": []})")
                                     << s("Module 1 \"a\": unknown key \"colums\"");
        // Without an id the message can name the module by its number alone.
        QTest::addRow("no id") << catalogueWith(R"({"title": "A", "icon": "x", "tab": "general", "kind": "list"})")
                               << s("Module 1: \"id\" must be a text");
        QTest::addRow("unknown tab") << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "extras", "kind": "list"})")
                                     << s("Module 1 \"a\": unknown tab \"extras\"");
        QTest::addRow("unknown kind") << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "grid"})")
                                      << s("Module 1 \"a\": unknown kind \"grid\"");
        // The first row fits its two columns and the second has a single cell, hence "row 2: 1
        // cells for 2 columns".
        QTest::addRow("short row")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "columns": ["One", "Two"], "rows": [["1", "2"], ["3"]]})")
            << s("Module 1 \"a\", row 2: 1 cells for 2 columns");
        // The cell is the JSON number 1 and not the text "1"; the reader refuses it and does not
        // convert it.
        QTest::addRow("number in a row")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "columns": ["One"], "rows": [[1]]})")
            << s("Module 1 \"a\", row 1: the row must be a list of texts");
        QTest::addRow("select without options")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "fields": [{"label": "Size", "type": "select"}]})")
            << s("Module 1 \"a\", field 1 \"Size\": a select field needs options");
        QTest::addRow("options on a text field")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "fields": [{"label": "Size", "type": "text", "options": ["S"]}]})")
            << s("Module 1 \"a\", field 1 \"Size\": only a select field has options");
        QTest::addRow("unknown field type")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "fields": [{"label": "When", "type": "datetime"}]})")
            << s("Module 1 \"a\", field 1 \"When\": unknown type \"datetime\"");
        // The types differ, yet the label alone has to be unique within a module.
        QTest::addRow("two fields, one label")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "list", "fields": [{"label": "Name", "type": "text"}, {"label": "Name", "type": "phone"}]})")
            << s("Module 1 \"a\": two fields are labelled \"Name\"");
        // Columns are refused even though they are well formed, because this kind does not take
        // them from the catalogue.
        QTest::addRow("live kind with columns")
            << catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "catalogItems", "columns": ["Item"]})")
            << s("Module 1 \"a\": a module of kind \"catalogItems\" takes its columns, rows and fields from elsewhere");
        // The two entries differ in title, icon, tab and kind, so the shared id is the only clash.
        // The later module is the one reported.
        QTest::addRow("same id twice")
            << QByteArray(R"({"modules": [{"id": "a", "title": "A", "icon": "x", "tab": "general", "kind": "settings"},
                                          {"id": "a", "title": "B", "icon": "y", "tab": "reports", "kind": "reports"}]})")
            << s("Module 2: the id \"a\" is taken by an earlier module");
    }

    void brokenEntriesAreNamed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const ModuleCatalogue catalogue = readModuleCatalogue(json);
        QVERIFY(!catalogue.ok());
        // Only the beginning is compared, which leaves the reader free to add details after it,
        // such as what the JSON parser found.
        QVERIFY2(catalogue.error.startsWith(error), qPrintable(catalogue.error));
        // Nothing of a broken catalogue is offered.
        QVERIFY(catalogue.modules.isEmpty());
    }

    // Leaves out the module's note and the field's hint. Both have to come back as empty texts and
    // must not count as errors.
    void optionalPartsTakeTheirDefaults()
    {
        const ModuleCatalogue catalogue = readModuleCatalogue(
            catalogueWith(R"({"id": "a", "title": "A", "icon": "x", "tab": "financial", "kind": "list", "columns": ["One"], "rows": [["1"]], "fields": [{"label": "One", "type": "toggle"}]})"));
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        const ModuleDef &module = catalogue.modules.at(0);
        QCOMPARE(module.tab, ManageTab::financial);
        QCOMPARE(module.note, QString());
        QCOMPARE(module.fields.at(0).type, FieldType::toggle);
        QCOMPARE(module.fields.at(0).hint, QString());
    }
};

// Supplies main() for this test program; the include after it adds the meta-object code for the
// class above.
QTEST_MAIN(TestModuleCatalogue)
#include "tst_module_catalogue.moc"
