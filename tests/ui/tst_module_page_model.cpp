/*
 * Drives the module pages and the management tabs through their public calls, without a session.
 * Most cases open a page by module id, take a RecordEditor from edit() and compare the editor's
 * values with the page's working rows and with the rows shown under the current query. Edits reach
 * the working rows only on save(). The callers here own the editors they get, so an editor may
 * outlive its row or its page. The last cases check how many tiles a tab holds and which page a
 * module id leads to.
 */
#include "ui/management/management_model.h"
#include "ui/management/module_page_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The expected texts hold characters such as "·" and "—", which take several bytes in UTF-8;
// decoding byte by byte would break the comparisons.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A page of a module as the screen opens it (no session: list modules need none).
std::unique_ptr<ModulePageModel> openPage(const char *id)
{
    // The id is set before open(), so that the page opens with it; the tests here all keep this
    // order.
    auto page = std::make_unique<ModulePageModel>();
    page->setModuleId(s(id));
    page->open();
    return page;
}

// Reads the rows as shown, after the query. A row without cells gives an empty text, because
// value(0) does not assert as at(0) would.
QStringList firstCells(const ModuleRowsModel &rows)
{
    QStringList cells;
    for (const ModuleRow &row : rows.rows())
        cells.append(row.cells.value(0));
    return cells;
}

} // namespace

class TestModulePageModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The search ignores case and looks past the first cell: "all" finds "Expo / Pass" through its
    // second cell, "All". An empty query shows the four rows again.
    void listModuleShowsItsSampleRows()
    {
        const auto page = openPage("kds");
        // Stays alive through the query changes below, so a wrong row signal from the model fails
        // the test.
        QAbstractItemModelTester tester(page->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(page->title(), s("KDS Screens"));
        QCOMPARE(page->icon(), s("soup_kitchen"));
        QCOMPARE(page->infoLine(), s("Sample data  ·  Backend: Kitchen screens (KitchenNumber on dressings/items)"));
        QVERIFY(page->sampleData());
        QVERIFY(page->editable());
        QCOMPARE(page->rows()->count(), 4);
        // The inner parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(page->rows()->rows().at(3).cells, (QStringList{s("Expo / Pass"), s("All"), s("—"), s("Online")}));

        page->setQuery(s("PIZZA"));
        QCOMPARE(firstCells(*page->rows()), QStringList{s("Pizza Station")});
        page->setQuery(s("all"));
        QCOMPARE(firstCells(*page->rows()), (QStringList{s("Main Kitchen"), s("Expo / Pass")}));
        page->setQuery(QString());
        QCOMPARE(page->rows()->count(), 4);
    }

    // An id of -1 asks for a new record. Fields left alone keep their defaults, so the saved row
    // has the first option of field 1 and the preset text of field 2.
    void addingAPrinter()
    {
        const auto page = openPage("printers");
        // The spy has to exist before save(), as it records only signals sent after it is
        // connected.
        QSignalSpy saved(page.get(), &ModulePageModel::saved);
        std::unique_ptr<RecordEditor> editor(page->edit(-1));
        QVERIFY(editor);
        QVERIFY(editor->newRecord());
        const QVariantList fields = editor->fields();
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields.at(0).toMap().value(s("text")).toString(), QString());
        QCOMPARE(fields.at(1).toMap().value(s("optionIndex")).toInt(), 0);
        QCOMPARE(fields.at(2).toMap().value(s("text")).toString(), s("192.168.1.50"));
        QCOMPARE(fields.at(5).toMap().value(s("on")).toBool(), true);
        QCOMPARE(fields.at(5).toMap().value(s("input")).value<RecordEditor::Input>(), RecordEditor::Input::Toggle);

        editor->setText(0, s("Pass Printer"));
        // Takes a field index and an option index: option 1 of field 3 ends up as "58mm" in the
        // saved row.
        editor->choose(3, 1);
        QVERIFY(editor->save());
        QCOMPARE(page->workingRows().size(), 5);
        QCOMPARE(page->workingRows().at(0).cells,
                 (QStringList{s("Pass Printer"), s("Network (TCP)"), s("192.168.1.50"), s("58mm"), QString()}));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), s("Saved locally (sample data)"));
        // The new row is shown at the top, also while a search runs that it matches.
        page->setQuery(s("pass"));
        QCOMPARE(firstCells(*page->rows()), QStringList{s("Pass Printer")});
    }

    void editingAndDeletingARow()
    {
        const auto page = openPage("kds");
        // The key names the row itself, not its position, and still finds it after the save below.
        const int key = page->rows()->rows().at(1).key;
        std::unique_ptr<RecordEditor> editor(page->edit(key));
        QVERIFY(editor);
        QVERIFY(!editor->newRecord());
        // Field indexes are not cell indexes: the "8 min" of field 1 is cell 2 of the row.
        QCOMPARE(editor->value(1), QVariant(s("8 min")));
        QCOMPARE(editor->value(2), QVariant(true));
        editor->setText(1, s("6 min"));
        // Values the field cannot take are ignored.
        editor->setOn(1, false);
        editor->setText(2, s("on"));
        // Neither option 9 nor the field index 42 below changes anything, so field 5 keeps
        // "Small".
        editor->choose(5, 9);
        editor->setText(42, s("x"));
        QCOMPARE(editor->value(1), QVariant(s("6 min")));
        QCOMPARE(editor->value(2), QVariant(true));
        QCOMPARE(editor->value(5), QVariant(s("Small")));
        // Until saved, the row is as it was (what "Cancel" relies on).
        QCOMPARE(page->workingRows().at(1).cells.at(2), s("8 min"));
        QVERIFY(editor->save());
        // An edited row keeps its place, while a new one goes to the top.
        QCOMPARE(page->workingRows().at(1).cells, (QStringList{s("Pizza Station"), s("Pizzas"), s("6 min"), s("Online")}));

        // Created after the save above, so it counts only what remove() sends, which is nothing.
        QSignalSpy saved(page.get(), &ModulePageModel::saved);
        std::unique_ptr<RecordEditor> deleting(page->edit(key));
        QVERIFY(deleting->remove());
        QCOMPARE(page->rows()->count(), 3);
        QVERIFY(!firstCells(*page->rows()).contains(s("Pizza Station")));
        QCOMPARE(saved.size(), 0);
        // The row is gone: saving its editor now writes nothing anywhere.
        QVERIFY(!editor->save());
        QCOMPARE(page->workingRows().size(), 3);

        std::unique_ptr<RecordEditor> adding(page->edit(-1));
        // A new record has no row yet, so there is nothing to delete.
        QVERIFY(!adding->remove());
    }

    void editorOutlivesItsPage()
    {
        auto page = openPage("kds");
        std::unique_ptr<RecordEditor> editor(page->edit(-1));
        // The page must not delete its editors, or this unique_ptr would be left with a dangling
        // pointer. The editor has to notice that the page is gone and answer false.
        page.reset();
        QVERIFY(!editor->save());
        QVERIFY(!editor->remove());
    }

    void eachPageKeepsItsOwnRows()
    {
        const auto first = openPage("kds");
        std::unique_ptr<RecordEditor> editor(first->edit(first->rows()->rows().at(0).key));
        editor->setText(0, s("Renamed"));
        editor->save();
        // The first page is still alive with its renamed row; the new one starts from the built-in
        // sample rows, which a save must leave alone.
        const auto again = openPage("kds");
        QCOMPARE(again->workingRows().at(0).cells.at(0), s("Main Kitchen"));
        QCOMPARE(builtInModules().find(s("kds"))->sampleRows.at(0).at(0), s("Main Kitchen"));
    }

    void modulesWithoutFieldsOfferNoEditor_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addRow("X Report") << s("xreport");
        QTest::addRow("Z Report") << s("zreport");
        QTest::addRow("Driver Report") << s("driverreport");
        QTest::addRow("Activity Log") << s("activity");
    }

    // These modules do show rows, but edit() gives null for a new record and for an existing key
    // alike, so callers have to check the pointer.
    void modulesWithoutFieldsOfferNoEditor()
    {
        QFETCH(QString, id);
        ModulePageModel page;
        page.setModuleId(id);
        page.open();
        QVERIFY(!page.editable());
        QVERIFY(page.rows()->count() > 0);
        QVERIFY(!page.edit(-1));
        QVERIFY(!page.edit(page.rows()->rows().at(0).key));
    }

    // Having no session is not an error: the columns are known, the list is empty and no sample
    // rows fill in.
    void livePageWithoutASession()
    {
        const auto page = openPage("items");
        QVERIFY(page->error().isEmpty());
        QVERIFY(!page->sampleData());
        QCOMPARE(page->rows()->count(), 0);
        QCOMPARE(page->columns().size(), 5);
        QCOMPARE(page->infoLine(), s("Backend: Items (+ price announcements)"));
    }

    void pagesThatCannotBeShown_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addRow("unknown") << s("nothing");
        QTest::addRow("settings") << s("settings");
        QTest::addRow("report") << s("overview");
    }

    // "settings" and "overview" are known ids, but whatATileOpens shows that they lead to other
    // pages, so a module page reports an error for them as it does for an unknown id.
    void pagesThatCannotBeShown()
    {
        QFETCH(QString, id);
        ModulePageModel page;
        page.setModuleId(id);
        page.open();
        QVERIFY(!page.error().isEmpty());
        QCOMPARE(page.rows()->count(), 0);
        QVERIFY(!page.edit(-1));
    }

    void managementTabs()
    {
        ManagementModel management;
        QAbstractItemModelTester tester(management.tiles(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(management.tabLabels(), (QStringList{s("General"), s("Products"), s("Organization"), s("Attributes"),
                                                      s("Financial"), s("Reports")}));
        QCOMPARE(management.tab(), 0);
        QCOMPARE(management.tiles()->count(), 13);
        QSignalSpy changed(&management, &ManagementModel::tabChanged);
        const QList<int> counts{13, 6, 5, 8, 3, 5};
        // Runs downwards so that each step is a real change: the model starts on tab 0, goes to 5
        // and comes back to 0, which makes six signals. Running upwards would start with a
        // setTab(0) that changes nothing.
        for (int tab = 5; tab >= 0; --tab) {
            management.setTab(tab);
            QCOMPARE(management.tiles()->count(), counts.at(tab));
        }
        QCOMPARE(changed.size(), 6);
        // Choosing the current tab again, or one outside 0 to 5, keeps the tab and sends no
        // signal.
        management.setTab(0);
        management.setTab(6);
        management.setTab(-1);
        QCOMPARE(changed.size(), 6);
        QCOMPARE(management.tab(), 0);
    }

    void whatATileOpens_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<ManagementModel::Opens>("opens");
        QTest::addRow("list") << s("kds") << ManagementModel::Opens::ModulePage;
        QTest::addRow("floor") << s("floor") << ManagementModel::Opens::ModulePage;
        QTest::addRow("tables") << s("tables") << ManagementModel::Opens::ModulePage;
        QTest::addRow("items") << s("items") << ManagementModel::Opens::ModulePage;
        QTest::addRow("categories") << s("categories") << ManagementModel::Opens::ModulePage;
        QTest::addRow("settings") << s("settings") << ManagementModel::Opens::SettingsPage;
        QTest::addRow("report") << s("overview") << ManagementModel::Opens::ReportsPage;
        QTest::addRow("unknown") << s("nothing") << ManagementModel::Opens::Nothing;
    }

    // The page address is compared for module pages and for unknown ids, which give an empty one;
    // the settings and report rows check opens() alone.
    void whatATileOpens()
    {
        QFETCH(QString, id);
        QFETCH(ManagementModel::Opens, opens);
        ManagementModel management;
        QCOMPARE(management.opens(id), opens);
        if (opens == ManagementModel::Opens::ModulePage)
            QCOMPARE(management.pageFor(id), s("qrc:/Olvento/management/ModulePage.qml"));
        if (opens == ManagementModel::Opens::Nothing)
            QCOMPARE(management.pageFor(id), QString());
    }
};

QTEST_MAIN(TestModulePageModel)
#include "tst_module_page_model.moc"
