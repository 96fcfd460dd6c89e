/*
 * Checks that a list model built on keyed rows turns one list into the next with the fewest row
 * signals the tables allow. Lists are written as short strings, parsed into records, handed to the
 * model and read back through its public item interface, so contents are compared as text. Signal
 * spies count what each update announced, while Qt's model tester watches the same model for
 * broken item-model rules. Repeated keys, and the loading and error properties, are checked apart
 * from the table of updates.
 */
#include "ui/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Row
{
    QString key;
    int value = 0;
};

// The smallest record list: a key and a value that shows.
class RowsModel : public KeyedListModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row without a record yields null here, and it gets an invalid QVariant just like a
        // role other than display; the model tester asks for several other roles.
        const Row *row = _rows.recordAt(index.row());
        if (!row || role != Qt::DisplayRole)
            return {};
        return QStringLiteral("%1=%2").arg(row->key).arg(row->value);
    }

    void show(const QList<Row> &rows) { _rows.set(rows); }

private:
    // The first function gives a row's identity, the second tells whether a row that kept its key
    // looks the same. Equal values mean no dataChanged: "b" to "b=5" redraws one row, "b" to "b"
    // none.
    KeyedRows<Row> _rows{*this, [](const Row &row) { return row.key; },
                         [](const Row &before, const Row &after) { return before.value == after.value; }};
};

// "a b c" -> rows a, b, c with value 0; "b=2" gives b the value 2.
QList<Row> rows(const QString &written)
{
    QList<Row> list;
    // Skipping empty parts makes "" an empty list, not one row with an empty key; the first load
    // and the "all removed" case rely on that.
    for (const QString &word : written.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char('='));
        list.append(Row{parts.at(0), parts.size() > 1 ? parts.at(1).toInt() : 0});
    }
    return list;
}

QString shown(const RowsModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row), Qt::DisplayRole).toString());
    return texts.join(QLatin1Char(' '));
}

} // namespace

class TestKeyedListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every change is applied row by row (never a reset) and ends with exactly the new rows, in
    // their order; the model tester checks each step against the item-model rules.
    void followsTheNewList_data()
    {
        // The four numbers count signals, not rows: three rows arriving side by side are one
        // insert.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("redrawn");

        QTest::addRow("first load") << "" << "a b c" << 1 << 0 << 0 << 0;
        QTest::addRow("unchanged reload") << "a b c" << "a b c" << 0 << 0 << 0 << 0;
        QTest::addRow("one value changes") << "a b c" << "a b=5 c" << 0 << 0 << 0 << 1;
        QTest::addRow("neighbouring values change in one signal") << "a b c d" << "a b=1 c=1 d" << 0 << 0 << 0 << 1;
        QTest::addRow("appended") << "a b" << "a b c d" << 1 << 0 << 0 << 0;
        QTest::addRow("inserted in the middle") << "a d" << "a b c d" << 1 << 0 << 0 << 0;
        // "b c" goes as one run and "e" as another, hence two removals for three rows.
        QTest::addRow("removed in runs") << "a b c d e" << "a d" << 0 << 2 << 0 << 0;
        QTest::addRow("all removed") << "a b c" << "" << 0 << 1 << 0 << 0;
        QTest::addRow("moved to the front") << "a b c" << "c a b" << 0 << 0 << 1 << 0;
        QTest::addRow("reversed") << "a b c d" << "d c b a" << 0 << 0 << 3 << 0;
        QTest::addRow("moved and changed") << "a b c" << "c=9 a b" << 0 << 0 << 1 << 1;
        // "c d" leaves as one run, and "a b e" needs two moves to become "e b a". "x" and "y" land
        // apart, so they take two inserts, and only "b" is redrawn.
        QTest::addRow("everything at once") << "a b c d e" << "x e b=3 y a" << 2 << 1 << 2 << 1;
        QTest::addRow("a new list") << "a b c" << "x y" << 1 << 1 << 0 << 0;
    }

    void followsTheNewList()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);
        QFETCH(int, redrawn);

        RowsModel model;
        // Attached before the first load, so the tester follows both updates; a broken rule is
        // reported as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.show(rows(before));

        // The spies start after the first load, so its insert is not counted with the update under
        // test.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy redraws(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy counts(&model, &KeyedListModel::countChanged);
        model.show(rows(after));

        RowsModel expected;
        expected.show(rows(after));
        QCOMPARE(shown(model), shown(expected));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), inserted);
        QCOMPARE(removes.count(), removed);
        QCOMPARE(moves.count(), moved);
        QCOMPARE(redraws.count(), redrawn);
        // The count is announced once per update, and only if the size differs: "everything at
        // once" goes from five rows to five and stays silent despite its inserts and removal.
        QCOMPARE(counts.count(), rows(before).size() == rows(after).size() ? 0 : 1);
    }

    // Keys that repeat (a server sending one order twice) cannot be followed row by row: the list
    // starts over rather than showing a wrong row.
    void repeatedKeysStartOver()
    {
        RowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.show(rows(QStringLiteral("a b")));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.show(rows(QStringLiteral("a b=1 b=2")));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(shown(model), QStringLiteral("a=0 b=1 b=2"));
        // The next list must also replace one that holds repeated keys; only its rows are checked
        // here, not how they got there.
        model.show(rows(QStringLiteral("b a")));
        QCOMPARE(shown(model), QStringLiteral("b=0 a=0"));
    }

    void loadingAndErrorAnnounceChangesOnly()
    {
        RowsModel model;
        QSignalSpy loading(&model, &KeyedListModel::loadingChanged);
        QSignalSpy error(&model, &KeyedListModel::errorChanged);
        // Loading goes on, on again and off, which makes two signals; the same error set twice
        // makes one.
        model.setLoading(true);
        model.setLoading(true);
        model.setError(QStringLiteral("Server unreachable"));
        model.setError(QStringLiteral("Server unreachable"));
        model.setLoading(false);
        QCOMPARE(loading.count(), 2);
        QCOMPARE(error.count(), 1);
        QCOMPARE(model.error(), QStringLiteral("Server unreachable"));
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
#include "tst_keyed_list_model.moc"
