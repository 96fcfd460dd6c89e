/*
 * Drives the management pages of a demo session with taps and key presses and checks what the
 * window then shows. A test builds its own ScreenFixture, goes to the management tab through
 * openManagement, opens a module with openTile and leaves it with back. Items are looked up by
 * object name, while table contents are read from the ModulePageModel behind the page. Page
 * changes and the record editor take time to settle, so the tests wait for a page or editor to be
 * at rest before tapping inside it, and for the editor to be gone before reading the rows.
 */
#include "support/screen_fixture.h"
#include "ui/management/module_page_model.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

using testsupport::ScreenFixture;

namespace {

// Decodes as UTF-8, which the expected texts with a middle dot, a dash or Farsi letters depend on.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A demo session on the "Management" tab.
void openManagement(ScreenFixture &screen)
{
    screen.startDemo();
    QVERIFY(screen.tap(s("tab3")));
    QTRY_VERIFY(screen.isShown(s("managementPage")));
}

// The depth is 1 with the management page alone and 2 once a tile has opened a page over it.
int pageDepth(ScreenFixture &screen)
{
    return screen.find(s("pageStack"))->property("depth").toInt();
}

// The module page's rows as the table shows them: the first cell of each.
QStringList shownNames(ScreenFixture &screen)
{
    // Reads the model and not the drawn rows, so the result does not depend on which rows are
    // scrolled into view. Without a module page the cast gives null and the list is empty. A row
    // without cells adds an empty string.
    auto *page = qobject_cast<ModulePageModel *>(screen.find(s("modulePageModel")));
    QStringList names;
    if (!page)
        return names;
    for (const ModuleRow &row : page->rows()->rows())
        names.append(row.cells.value(0));
    return names;
}

// Walks the item tree below the grid breadth first and collects the titles of visible items whose
// object name begins with "tile_". Tiles under one parent come out in child order, which the
// comparisons with first() and with a whole list depend on. A tile under a hidden parent is left
// out too, because isVisible() takes the parents into account.
QStringList tileTitles(ScreenFixture &screen)
{
    QStringList titles;
    QList<QQuickItem *> queue{screen.item(s("manageTiles"))};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName().startsWith(QLatin1String("tile_")) && item->isVisible())
            titles.append(item->property("title").toString());
        queue.append(item->childItems());
    }
    return titles;
}

// Opens a tile and waits until its page has slid in.
bool openTile(ScreenFixture &screen, const char *moduleId, const char *pageName)
{
    // A tile that cannot be tapped fails at once, without waiting.
    if (!screen.tap(s("tile_") + s(moduleId)))
        return false;
    // Both conditions are needed: the new page has to have stopped moving and the management page
    // has to be out of view, so that the next tap meets the new page and not one still sliding.
    // The result is false if that does not happen before the wait times out.
    return QTest::qWaitFor([&] { return screen.isAtRest(s(pageName)) && !screen.isShown(s("managementPage")); });
}

// Taps the named back button and waits until the management page has come to rest, so a tile can
// be opened straight afterwards.
bool back(ScreenFixture &screen, const char *backName)
{
    if (!screen.tap(s(backName)))
        return false;
    return QTest::qWaitFor([&] { return screen.isAtRest(s("managementPage")); });
}

} // namespace

// Slots ending in _data supply the rows for the test slot of the same name, which runs once per
// row. No session is kept between runs, so edits made in one test cannot show up in another.
class TestManagementScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabsShowTheirTiles()
    {
        ScreenFixture screen;
        openManagement(screen);
        // No management tab has been tapped yet, so these 13 tiles also show that the first tab is
        // the one selected at the start.
        QCOMPARE(tileTitles(screen).size(), 13);
        QCOMPARE(tileTitles(screen).first(), s("KDS Screens"));
        // The position in the list is the tab number used in the object names. The counts add up
        // to the 40 modules of the packaged catalogue, so adding a module there changes one of
        // them.
        const QList<int> counts{13, 6, 5, 8, 3, 5};
        for (int tab = 0; tab < counts.size(); ++tab) {
            QVERIFY(screen.tap(s("manageTab") + QString::number(tab)));
            // The tiles are exchanged after the tap, hence a comparison that is retried until the
            // count fits.
            QTRY_COMPARE(tileTitles(screen).size(), counts.at(tab));
            QVERIFY(screen.item(s("manageTab") + QString::number(tab))->property("selected").toBool());
        }
        // The loop ends on tab 5, so the grid now holds the reports.
        QCOMPARE(tileTitles(screen), (QStringList{s("Sales Overview"), s("X Report"), s("Z Report"), s("Driver Report"),
                                                  s("Activity Log")}));
    }

    // The two widths lie on either side of the switch: 799 still has the strip, 800 is the first
    // width with the column.
    void tabsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("column");
        QTest::addRow("799") << 799 << false;
        QTest::addRow("800") << 800 << true;
    }

    void tabsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, column);
        ScreenFixture screen(QSize(width, 700));
        openManagement(screen);
        QCOMPARE(screen.isShown(s("manageTabColumn")), column);
        QCOMPARE(screen.isShown(s("manageTabStrip")), !column);
        QQuickItem *tabs = screen.item(column ? s("manageTabColumn") : s("manageTabStrip"));
        QQuickItem *grid = screen.item(s("manageTiles"));
        // The tabs and the grid can have different parents, so both corners are taken to scene
        // coordinates before they are compared.
        const QPointF tabsAt = tabs->mapToScene(QPointF(0, 0));
        const QPointF gridAt = grid->mapToScene(QPointF(0, 0));
        if (column) {
            QCOMPARE(tabs->width(), 190.0);
            // Beside the column the grid may begin no further left than the column's right edge,
            // which is 190 from its left one.
            QVERIFY(gridAt.x() >= tabsAt.x() + tabs->width());
        } else {
            // With the strip the grid has to begin below the tabs instead of beside them.
            QVERIFY(gridAt.y() >= tabsAt.y() + tabs->height());
            QCOMPARE(screen.item(s("manageTab0"))->width(), 130.0);
        }
        // No tile wider than 190, and each 1.05 times as wide as high.
        QQuickItem *tile = screen.item(s("tile_kds"));
        // As an example, a tile 190 wide is about 181 high, since 190 / 1.05 = 180.95.
        QVERIFY(tile->width() <= 190.0);
        QVERIFY(qAbs(tile->width() / tile->height() - 1.05) < 0.001);
    }

    // A tap on the dim barrier beside the record editor closes it without saving what was typed.
    void barrierTapClosesTheRecordEditor()
    {
        ScreenFixture screen;
        openManagement(screen);
        QVERIFY(openTile(screen, "kds", "modulePage"));
        // Taken before the editor opens, so the comparison at the end shows that the typed name
        // reached no row.
        const QStringList before = shownNames(screen);
        QVERIFY(screen.tap(s("moduleAdd")));
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        QVERIFY(screen.tap(s("editorField0")));
        screen.type(s("Dessert Bar"));
        // A point 20 from the left edge at half height, outside the editor.
        screen.tapAt(QPointF(20, screen.window()->height() / 2));
        // The lookup finding nothing means that the editor is gone from the window, a stronger
        // condition than being hidden.
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        QCOMPARE(shownNames(screen), before);
        // A save would have shown a toast, so an empty text is a second sign that nothing was
        // stored.
        QVERIFY(screen.toastText().isEmpty());
    }

    // One session runs through search, add, cancel, save, delete and reopening. The steps build on
    // each other: the added row moves the others down by one, and the later row numbers count on
    // that.
    void listModuleAddEditDelete()
    {
        ScreenFixture screen;
        openManagement(screen);
        QVERIFY(openTile(screen, "kds", "modulePage"));
        QCOMPARE(screen.item(s("moduleTitle"))->property("text").toString(), s("KDS Screens"));
        QCOMPARE(screen.item(s("moduleInfo"))->property("text").toString(),
                 s("Sample data  ·  Backend: Kitchen screens (KitchenNumber on dressings/items)"));
        QVERIFY(screen.isShown(s("moduleLocalMark")));
        QCOMPARE(shownNames(screen), (QStringList{s("Main Kitchen"), s("Pizza Station"), s("Grill Station"), s("Expo / Pass")}));

        // Search, in capitals.
        QVERIFY(screen.tap(s("moduleSearch")));
        screen.type(s("PIZZA"));
        QTRY_COMPARE(shownNames(screen), QStringList{s("Pizza Station")});
        // Selecting everything and deleting it empties the search field, which brings all four
        // rows back.
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(screen.window(), Qt::Key_Backspace);
        QTRY_COMPARE(shownNames(screen).size(), 4);

        // Add a screen.
        QVERIFY(screen.tap(s("moduleAdd")));
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        QCOMPARE(screen.item(s("recordEditor"))->property("title").toString(), s("Add New · KDS Screens"));
        // A new record has nothing to delete yet, so that button is not offered.
        QVERIFY(!screen.isShown(s("editorDelete")));
        QVERIFY(screen.tap(s("editorField0")));
        screen.type(s("Dessert Bar"));
        QVERIFY(screen.tap(s("editorSave")));
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        // A new record goes to the top. "Main Kitchen" thereby moves from row 0 to row 1, the row
        // edited below.
        QCOMPARE(shownNames(screen).first(), s("Dessert Bar"));
        QTRY_COMPARE(screen.toastText(), s("Saved locally (sample data)"));

        // Edit the second row: the alarm starts with its text; "Cancel" after typing keeps the row.
        QVERIFY(screen.tap(s("moduleRowButton1")));
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        QCOMPARE(screen.item(s("recordEditor"))->property("title").toString(), s("Edit · KDS Screens"));
        // Field numbers and column numbers differ: this alarm is field 1 but is shown in column 2,
        // because fields find their column by heading.
        QCOMPARE(screen.item(s("editorField1"))->property("text").toString(), s("10 min"));
        QVERIFY(screen.item(s("editorField2"))->property("checked").toBool());
        QVERIFY(screen.tap(s("editorField1")));
        screen.type(s("5"));
        QVERIFY(screen.tap(s("editorCancel")));
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        auto *page = qobject_cast<ModulePageModel *>(screen.find(s("modulePageModel")));
        // Column 2 holds the alarm. It still reads "10 min", so the typed 5 stayed in the
        // cancelled editor.
        QCOMPARE(page->rows()->rows().at(1).cells.at(2), s("10 min"));

        // Edit it again and save.
        QVERIFY(screen.tap(s("moduleRowBox1")));
        // The row's box leads to the same editor as its button did above.
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        QVERIFY(screen.tap(s("editorField1")));
        // Selects the old text, so that typing replaces "10 min" with "7 min" and does not add to
        // it.
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        screen.type(s("7 min"));
        QVERIFY(screen.tap(s("editorSave")));
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        // Only the alarm cell differs from the sample row; the fields left alone have not
        // rewritten their cells.
        QCOMPARE(page->rows()->rows().at(1).cells, (QStringList{s("Main Kitchen"), s("All"), s("7 min"), s("Online")}));

        // Delete it: gone at once, no toast of its own.
        QMetaObject::invokeMethod(screen.window(), "showToast", Q_ARG(QVariant, QString()), Q_ARG(QVariant, false));
        QVERIFY(screen.tap(s("moduleRowButton1")));
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        QVERIFY(screen.isShown(s("editorDelete")));
        QVERIFY(screen.tap(s("editorDelete")));
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        QCOMPARE(shownNames(screen), (QStringList{s("Dessert Bar"), s("Pizza Station"), s("Grill Station"), s("Expo / Pass")}));
        QCOMPARE(screen.toastText(), QString());

        // Back to the same tab; the module opens again with its sample rows.
        QVERIFY(back(screen, "moduleBack"));
        QCOMPARE(pageDepth(screen), 1);
        QVERIFY(screen.item(s("manageTab0"))->property("selected").toBool());
        QVERIFY(openTile(screen, "kds", "modulePage"));
        // "Dessert Bar" is gone and "Main Kitchen" is back: changes last as long as the open page
        // and do not touch the catalogue's sample rows.
        QCOMPARE(shownNames(screen).size(), 4);
        QCOMPARE(shownNames(screen).first(), s("Main Kitchen"));
    }

    // A report can be read but not changed: there is no add button and neither a button nor a box
    // on its rows.
    void reportModulesOfferNoEditor()
    {
        ScreenFixture screen;
        openManagement(screen);
        QVERIFY(screen.tap(s("manageTab5")));
        QTRY_VERIFY(screen.isShown(s("tile_xreport")));
        QVERIFY(openTile(screen, "xreport", "modulePage"));
        QVERIFY(!screen.isShown(s("moduleAdd")));
        QVERIFY(!screen.isShown(s("moduleRowButton0")));
        QVERIFY(!screen.isShown(s("moduleRowBox0")));
        // This module has no note, so the line ends after its first part, without separator or
        // backend text.
        QCOMPARE(screen.item(s("moduleInfo"))->property("text").toString(), s("Sample data"));
        QVERIFY(back(screen, "moduleBack"));
        QVERIFY(screen.item(s("manageTab5"))->property("selected").toBool());
    }

    // The rows are built when the page opens. A catalogue set before that is shown, one set
    // afterwards is not, which keeps the rows still while somebody edits them.
    void itemsShowTheCatalogueOfTheMomentOfOpening()
    {
        ScreenFixture screen;
        openManagement(screen);
        // A reload brings another menu.
        Catalog catalog = screen.state().catalog();
        // One product is removed further down, and a different one has to be left as the first.
        QVERIFY(catalog.products.size() > 1);
        catalog.products.first().name = s("Reloaded Special");
        screen.state().data().setCatalog(catalog);

        QVERIFY(screen.tap(s("manageTab1")));
        QTRY_VERIFY(screen.isShown(s("tile_items")));
        QVERIFY(openTile(screen, "items", "modulePage"));
        QCOMPARE(shownNames(screen).size(), catalog.products.size());
        QCOMPARE(shownNames(screen).first(), s("Reloaded Special"));
        QCOMPARE(screen.item(s("moduleInfo"))->property("text").toString(),
                 s("Demo data  ·  Backend: Items (+ price announcements)"));

        // A later reload does not reach the open page.
        catalog.products.removeFirst();
        screen.state().data().setCatalog(catalog);
        // Had the page followed the second reload, its first row would now be the next product.
        QCOMPARE(shownNames(screen).first(), s("Reloaded Special"));

        // Typing a price keeps it, though "Dine-in price" uses the same column untouched.
        QVERIFY(screen.tap(s("moduleRowButton0")));
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        QVERIFY(screen.tap(s("editorField2")));
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        screen.type(s("9.99"));
        QVERIFY(screen.tap(s("editorSave")));
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        auto *page = qobject_cast<ModulePageModel *>(screen.find(s("modulePageModel")));
        QCOMPARE(page->rows()->rows().at(0).cells.at(2), s("9.99"));
        // Modules with live rows announce a save with another text than those with sample rows.
        QTRY_COMPARE(screen.toastText(), s("Saved locally – server write comes with the module endpoint"));
    }

    // The live cell says "round" while the editor offers "Round", so the box cannot show the real
    // shape. Saving without touching the box must still leave the cell as it was.
    void tablesKeepAnUntouchedShape()
    {
        ScreenFixture screen;
        openManagement(screen);
        QVERIFY(openTile(screen, "tables", "modulePage"));
        QCOMPARE(screen.item(s("moduleTitle"))->property("text").toString(), s("Manage Tables"));
        auto *page = qobject_cast<ModulePageModel *>(screen.find(s("modulePageModel")));
        QCOMPARE(page->rows()->count(), screen.state().tables().size());
        int round = -1;
        for (int i = 0; i < page->rows()->count(); ++i) {
            if (page->rows()->rows().at(i).cells.at(2) == s("round")) {
                round = i;
                break;
            }
        }
        // The demo tables have to include a round one, or there would be no row to try this on.
        QVERIFY2(round >= 0, "the demo floor plan has a round table");
        const QStringList before = page->rows()->rows().at(round).cells;
        QVERIFY(screen.tap(s("moduleRowButton") + QString::number(round)));
        QTRY_VERIFY(screen.isAtRest(s("recordEditor")));
        // "round" equals none of the options letter for letter, so the box falls back to the first
        // one, "Square".
        QCOMPARE(screen.item(s("editorField2"))->property("currentText").toString(), s("Square"));
        QVERIFY(screen.tap(s("editorSave")));
        QTRY_VERIFY(!screen.find(s("recordEditor")));
        // The displayed "Square" was not chosen by the operator and is therefore not written.
        QCOMPARE(page->rows()->rows().at(round).cells, before);

        QVERIFY(back(screen, "moduleBack"));
        // The second module over the tables has its own title and note.
        QVERIFY(openTile(screen, "floor", "modulePage"));
        QCOMPARE(screen.item(s("moduleTitle"))->property("text").toString(), s("Floor Planner"));
        QCOMPARE(screen.item(s("moduleInfo"))->property("text").toString(), s("Demo data  ·  Backend: Olvento/GetFloorPlan"));
    }

    // The tile column holds the bare module id, since openTile puts "tile_" in front of it. The
    // file column is a resource path.
    void settingsAndReportOpenAsPages_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("backButton");
        QTest::addRow("System Settings") << s("manageTab0") << s("settings") << s(":/Olvento/settings/SettingsPage.qml")
                                         << s("settingsPage") << s("settingsBack");
        QTest::addRow("Sales Overview") << s("manageTab5") << s("overview") << s(":/Olvento/reports/ReportsPage.qml")
                                        << s("reportsPage") << s("reportsBack");
    }

    void settingsAndReportOpenAsPages()
    {
        QFETCH(QString, tab);
        QFETCH(QString, tile);
        QFETCH(QString, file);
        QFETCH(QString, page);
        QFETCH(QString, backButton);
        // A path beginning with ":/" is looked up in the resources built into the program. If the
        // page is absent there, the row is skipped and does not count as a failure.
        if (!QFile::exists(file))
            QSKIP("That screen is not part of this build yet");
        ScreenFixture screen;
        openManagement(screen);
        QVERIFY(screen.tap(tab));
        // The temporary byte arrays live until the end of this statement, so the pointers stay
        // valid for the whole call.
        QVERIFY(openTile(screen, tile.toUtf8().constData(), page.toUtf8().constData()));
        QCOMPARE(pageDepth(screen), 2);
        QVERIFY(back(screen, backButton.toUtf8().constData()));
        QVERIFY(screen.item(tab)->property("selected").toBool());
    }

    // The language changes while the management page is already open, so this also covers titles
    // that have to follow a change at run time. Of the three titles compared, the one for items is
    // translated and the other two stay English.
    void farsiTranslatesOnlyTheItemsTitle()
    {
        ScreenFixture screen;
        openManagement(screen);
        screen.config().setLocaleCode(s("fa"));
        screen.flush();
        QVERIFY(screen.tap(s("manageTab1")));
        QTRY_VERIFY(screen.isShown(s("tile_items")));
        QCOMPARE(screen.item(s("tile_items"))->property("title").toString(), s("اقلام"));
        QCOMPARE(screen.item(s("tile_menus"))->property("title").toString(), s("Menu Setup"));
        QCOMPARE(screen.item(s("tile_addons"))->property("title").toString(), s("Dressings"));
    }
};

// Supplies main() for this test program. The include after it brings in the meta-object code that
// a Q_OBJECT class declared in a .cpp file needs.
QTEST_MAIN(TestManagementScreens)
#include "tst_management_screens.moc"
