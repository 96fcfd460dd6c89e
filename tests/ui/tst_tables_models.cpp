/*
 * Checks the tables list, its floor heading, legend and block placement without loading a screen.
 * A fixture feeds a four-table floor plan into the session, and the model turns it into rows whose
 * roles the tests read back. Choosing a row is followed through to its effects: the cart gets the
 * table and the dine-in service, the shell goes back to its first tab and a signal carries the
 * toast text. The current locale is shared by the whole process, so it is put back after each
 * test.
 */
#include "domain/cart.h"
#include "l10n/strings.h"
#include "state/session_data.h"
#include "ui/shell/shell_logic.h"
#include "ui/tables/tables_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <initializer_list>

namespace {

// A list of texts from plain literals.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// The name is the id in capitals, so "t4" gives "T4", and the seats are fixed at 4. The tests rely
// on both when they expect "T4" and "4 seats". The floor is "Ground Floor" unless the caller names
// another.
TableInfo table(const char *id, TableShape shape, TableState state, double openTotal, const char *floor = "Ground Floor")
{
    TableInfo t;
    t.id = QString::fromLatin1(id);
    t.name = t.id.toUpper();
    t.seats = 4;
    t.shape = shape;
    t.state = state;
    t.openTotal = openTotal;
    t.floor = QString::fromLatin1(floor);
    return t;
}

// The tests address these tables by position: row 0 is the free round one, 1 the busy square with
// 46.50 open, 2 the reserved one in the garden and 3 the stool with 6.20 open. Reordering them, or
// putting the garden table first, would break the row numbers and the expected heading.
QList<TableInfo> plan()
{
    return {table("t1", TableShape::round, TableState::free, 0),
            table("t4", TableShape::square, TableState::busy, 46.5),
            table("t5", TableShape::square, TableState::reserved, 0, "Garden"),
            table("b1", TableShape::stool, TableState::busy, 6.2)};
}

// The session, cart and tab are declared before the model that is given pointers to them. Members
// are destroyed in reverse order, so the three outlive the model.
struct TablesFixture
{
    SessionData session;
    Cart cart;
    ShellTab shellTab;
    TablesModel model;
    // Attached while the list is still unfilled, so the tester also watches the changes that come
    // when the constructor hands over the session. A broken model contract then fails the running
    // test by itself.
    QAbstractItemModelTester tester{model.tables(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    TablesFixture()
    {
        session.setTables(plan());
        model.setSession(&session);
        model.setCart(&cart);
        model.setShellTab(&shellTab);
    }

    QVariant at(int row, int role) { return model.tables()->data(model.tables()->index(row), role); }
};

} // namespace

class TestTablesModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // languageChangeRedrawsInPlace leaves Farsi behind. Without this reset, later tests would
    // compare their English texts with Farsi ones.
    void cleanup() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void blocksShowWhatTheirTableHas()
    {
        TablesFixture f;
        QCOMPARE(f.model.tables()->count(), 4);
        QCOMPARE(f.model.floorHeadingText(), QStringLiteral("Floor: Ground Floor"));
        // The busy square: name, "4 seats", the open amount, red.
        QCOMPARE(f.at(1, TableListModel::NameRole).toString(), QStringLiteral("T4"));
        QCOMPARE(f.at(1, TableListModel::SeatsTextRole).toString(), QStringLiteral("4 seats"));
        QCOMPARE(f.at(1, TableListModel::OpenTotalTextRole).toString(), QStringLiteral("£46.50"));
        QCOMPARE(f.at(1, TableListModel::ColorRole).value<QColor>().rgba(), 0xFFE53935u);
        QCOMPARE(f.at(1, TableListModel::RadiusRole).toDouble(), 16.0);
        // The free round table: no amount line.
        QCOMPARE(f.at(0, TableListModel::OpenTotalTextRole).toString(), QString());
        QCOMPARE(f.at(0, TableListModel::BlockWidthRole).toDouble(), 96.0);
        // The stool: its name only, even with an amount open.
        QVERIFY(f.at(3, TableListModel::StoolRole).toBool());
        QCOMPARE(f.at(3, TableListModel::SeatsTextRole).toString(), QString());
        QCOMPARE(f.at(3, TableListModel::OpenTotalTextRole).toString(), QString());
        QCOMPARE(f.at(3, TableListModel::BlockWidthRole).toDouble(), 60.0);
        // What a screen reader says beside the name.
        QCOMPARE(f.at(1, TableListModel::DescriptionRole).toString(), QStringLiteral("4 seats, Busy, £46.50"));
        QCOMPARE(f.at(3, TableListModel::DescriptionRole).toString(), QStringLiteral("Busy"));
    }

    void legendInOrder()
    {
        TablesFixture f;
        QStringList labels;
        QList<QRgb> colours;
        for (const QVariant &entry : f.model.legend()) {
            labels.append(entry.toMap().value(QStringLiteral("label")).toString());
            colours.append(entry.toMap().value(QStringLiteral("color")).value<QColor>().rgba());
        }
        QCOMPARE(labels, (texts({"Free", "Busy", "Reserved"})));
        QCOMPARE(colours, (QList<QRgb>{0xFF3DB24B, 0xFFE53935, 0xFFFB8C00}));
    }

    // Tapping any table, reserved ones too, seats the basket there (dine-in), shows "Menu" and
    // names the table in the toast.
    void choosingATable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addRow("busy") << 1 << "T4";
        QTest::addRow("reserved") << 2 << "T5";
        QTest::addRow("stool") << 3 << "B1";
    }

    void choosingATable()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        TablesFixture f;
        // Starting on tab 2 makes the later move to 0 visible. The check for delivery on the next
        // line does the same for the service: the change to dine-in must come from choose().
        f.shellTab.setIndex(2);
        QCOMPARE(f.cart.service(), ServiceType::delivery);
        QSignalSpy chosen(&f.model, &TablesModel::chosen);
        f.model.choose(row);
        QCOMPARE(f.cart.tableNameText(), name);
        QCOMPARE(f.cart.service(), ServiceType::dineIn);
        QCOMPARE(f.shellTab.index(), 0);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("Table ") + name);
    }

    void choosingARowThatIsNotThere()
    {
        TablesFixture f;
        f.shellTab.setIndex(2);
        QSignalSpy chosen(&f.model, &TablesModel::chosen);
        // Row 9 lies past the four rows and -1 before the first. Neither may touch the cart, the
        // tab or the signal.
        f.model.choose(9);
        f.model.choose(-1);
        QVERIFY(!f.cart.hasTable());
        QCOMPARE(f.shellTab.index(), 2);
        QCOMPARE(chosen.count(), 0);
    }

    // Tables without ids (a sloppy server) are still told apart by their rows.
    void tablesWithoutIdsAreChosenByRow()
    {
        SessionData session;
        QList<TableInfo> tables = plan();
        // Only the ids are cleared. The names were derived from them when the plan was built, so
        // row 2 is still called "T5" and can be told apart.
        for (TableInfo &t : tables)
            t.id.clear();
        session.setTables(tables);
        Cart cart;
        TablesModel model;
        model.setSession(&session);
        model.setCart(&cart);
        // No shell tab was given to this model, so this also covers choosing a table when there is
        // no tab to switch.
        model.choose(2);
        QCOMPARE(cart.tableNameText(), QStringLiteral("T5"));
    }

    // A reload in which one table changed redraws that block only.
    void reloadWithOneChangeRedrawsThatBlockOnly()
    {
        TablesFixture f;
        QSignalSpy reset(f.model.tables(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(f.model.tables(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f.model.tables(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(f.model.tables(), &QAbstractItemModel::dataChanged);
        QList<TableInfo> reloaded = plan();
        // Only row 0 differs from the plan loaded by the fixture: it goes from free to busy with
        // 12 open. One dataChanged for that row, and no reset, insertion or removal, shows that
        // the lists were compared and not replaced.
        reloaded[0].state = TableState::busy;
        reloaded[0].openTotal = 12;
        f.session.setTables(reloaded);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(f.at(0, TableListModel::OpenTotalTextRole).toString(), QStringLiteral("£12.00"));
    }

    void emptyTextFollowsTheSession()
    {
        SessionData session;
        TablesModel model;
        model.setSession(&session);
        session.setSession(SessionMode::demo, std::nullopt, QString());
        QCOMPARE(model.emptyText(), QStringLiteral("No items yet"));
        // Watched from after the demo session is set, so a signal counted here belongs to the
        // switch to the server session, which needs another message.
        QSignalSpy changed(&model, &TablesModel::changed);
        session.setSession(SessionMode::haldor, SessionInfo{}, QStringLiteral("Harbour"));
        QVERIFY(changed.count() > 0);
        QCOMPARE(model.emptyText(),
                 QStringLiteral("No floor plan on the server yet (OLVENTO endpoint GetFloorPlan)."));
    }

    void languageChangeRedrawsInPlace()
    {
        TablesFixture f;
        QSignalSpy reset(f.model.tables(), &QAbstractItemModel::modelReset);
        // The locale is switched first and the revision raised after it. The texts are asked for
        // anew in Farsi while the list keeps its rows, and the floor's own name stays as the data
        // has it.
        Strings::setCurrentLocale(QStringLiteral("fa"));
        f.model.setRevision(3);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(f.at(1, TableListModel::SeatsTextRole).toString(), QStringLiteral("4 صندلی"));
        QCOMPARE(f.model.floorHeadingText(), QStringLiteral("طبقه: Ground Floor"));
        QCOMPARE(f.model.legend().first().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("آزاد"));
    }

    void placementForTheScreen()
    {
        TablesModel model;
        // A position is a share of the area, held back so that the block stays inside. The long
        // block is 210 wide, so x = 1.0 in an area of 800 gives 800 - 210 = 590 and not 800.
        QCOMPARE(model.placement(1.0, 0.0, static_cast<int>(TableShape::long_), 800, 600), QRectF(590, 0, 210, 96));
        // An unknown shape index is drawn as a square.
        QCOMPARE(model.placement(0.0, 0.0, 42, 800, 600), QRectF(0, 0, 96, 96));
    }
};

QTEST_GUILESS_MAIN(TestTablesModels)
#include "tst_tables_models.moc"
