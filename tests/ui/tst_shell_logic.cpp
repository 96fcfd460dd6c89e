/*
 * Checks the plain functions behind the shell, and the object that holds the current tab, without
 * opening a window. Most checks come in pairs: a slot ending in _data fills a table of named rows,
 * and QtTest then runs the slot of the same name once per row, where QFETCH reads the columns by
 * name and type. The counting functions take whole records, so two helpers build these from bare
 * lists of states.
 */
#include "ui/shell/shell_logic.h"
#include "ui/widgets/panels.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Only the id and the status are set; the rest keeps its defaults. The id is the list size before
// the append, so three statuses give "0", "1" and "2", and repeated statuses still make distinct
// orders.
QList<OrderSummary> ordersWith(const QList<OrderStatus> &statuses)
{
    QList<OrderSummary> orders;
    for (const OrderStatus status : statuses) {
        OrderSummary order;
        order.id = QString::number(orders.size());
        order.status = status;
        orders.append(order);
    }
    return orders;
}

QList<TableInfo> tablesWith(const QList<TableState> &states)
{
    QList<TableInfo> tables;
    for (const TableState state : states) {
        TableInfo table;
        table.id = QString::number(tables.size());
        table.state = state;
        tables.append(table);
    }
    return tables;
}

} // namespace

class TestShellLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shellTabNotifiesOnlyOnChange()
    {
        ShellTab tab;
        QCOMPARE(tab.index(), 0);
        // The spy records only signals sent after this line. Setting 0 on a fresh tab is no change
        // and setting 2 twice is one change, so the total ends at 1.
        QSignalSpy spy(&tab, &ShellTab::changed);
        tab.setIndex(0);
        QCOMPARE(spy.count(), 0);
        tab.setIndex(2);
        tab.setIndex(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(tab.index(), 2);
    }

    void headerBreakpoint_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("narrow");
        QTest::addRow("699 is narrow") << 699.0 << true;
        // Just below the limit: a width rounded to whole pixels first would become 700 and count
        // as wide.
        QTest::addRow("699.5 is narrow") << 699.5 << true;
        QTest::addRow("700 is wide") << 700.0 << false;
        QTest::addRow("1920 is wide") << 1920.0 << false;
    }

    void headerBreakpoint()
    {
        QFETCH(double, width);
        QFETCH(bool, narrow);
        QCOMPARE(isNarrowHeader(width), narrow);
    }

    void ordersBadge_data()
    {
        using S = OrderStatus;
        QTest::addColumn<QList<OrderStatus>>("statuses");
        QTest::addColumn<int>("count");
        // Two orders more than the accepted ones would not do: 3 pending + 2 accepted = 5, and the
        // four complete ones add nothing.
        QTest::addRow("pending and accepted count")
            << QList<S>{S::pending, S::pending, S::pending, S::accepted, S::accepted, S::complete, S::complete,
                        S::complete, S::complete}
            << 5;
        QTest::addRow("nothing open") << QList<S>{S::complete, S::cancelled, S::refunded, S::foodReady} << 0;
        QTest::addRow("ready and out are not open") << QList<S>{S::foodReady, S::outForDelivery, S::pending} << 1;
        QTest::addRow("no orders") << QList<S>{} << 0;
    }

    void ordersBadge()
    {
        QFETCH(QList<OrderStatus>, statuses);
        QFETCH(int, count);
        QCOMPARE(openOrderCount(ordersWith(statuses)), count);
    }

    void tablesBadgeCountsBusyOnly()
    {
        // Reserved does not count as busy, so two of the four tables remain.
        QCOMPARE(busyTableCount(tablesWith({TableState::busy, TableState::reserved, TableState::busy,
                                            TableState::free})),
                 2);
        QCOMPARE(busyTableCount({}), 0);
    }

    void serverAddressLabel_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        QTest::addRow("https") << "https://pos.example.com" << "pos.example.com";
        // Only the scheme is cut off; the port stays in the label.
        QTest::addRow("http") << "http://10.0.0.2:8080" << "10.0.0.2:8080";
        // The scheme is matched by exact case, so a capital one is shown as it was typed.
        QTest::addRow("capital scheme stays") << "HTTPS://pos.example.com" << "HTTPS://pos.example.com";
        QTest::addRow("only at the start") << "pos.example.com/https://x" << "pos.example.com/https://x";
        QTest::addRow("other scheme stays") << "ftp://x" << "ftp://x";
    }

    void serverAddressLabel()
    {
        QFETCH(QString, address);
        QFETCH(QString, label);
        // The leading :: is needed: inside the class the plain name means this slot, which hides
        // the free function.
        QCOMPARE(::serverAddressLabel(address), label);
    }

    void leaveQuestion_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("expected");
        // U+200E is the invisible left-to-right mark. It stands on both sides of the amount, and
        // the single arg() call fills both %1 places.
        const QChar ltr(0x200E);
        const QString kept = QStringLiteral("1 order waits to be sent.");
        QTest::addRow("empty basket, nothing kept") << 0 << 0.0 << QString() << QString();
        QTest::addRow("empty basket, orders kept") << 0 << 0.0 << kept << kept;
        QTest::addRow("one item")
            << 1 << 2.8 << QString()
            << QStringLiteral("The basket with 1 item (%1£2.80%1) is emptied.").arg(ltr);
        // The text on kept orders comes first and the basket warning follows on a new line, with
        // the plural "items".
        QTest::addRow("items and orders kept")
            << 4 << 21.95 << kept
            << kept + QStringLiteral("\nThe basket with 4 items (%1£21.95%1) is emptied.").arg(ltr);
    }

    void leaveQuestion()
    {
        QFETCH(int, items);
        QFETCH(double, total);
        QFETCH(QString, journal);
        QFETCH(QString, expected);
        QCOMPARE(leaveMessage(journal, basketLeaveWarning(items, total)), expected);
    }

    void sidePanelWidth_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("width");
        QTest::addRow("narrow window takes all") << 650.0 << 0.42 << 650.0;
        QTest::addRow("share of a wide window") << 1000.0 << 0.42 << 420.0;
        // 800 * 0.42 = 336, which is raised to the minimum of 380.
        QTest::addRow("lower clamp") << 800.0 << 0.42 << 380.0;
        // 2000 * 0.42 = 840, which is cut to the maximum of 720.
        QTest::addRow("upper clamp") << 2000.0 << 0.42 << 720.0;
        QTest::addRow("order viewer share") << 1200.0 << 0.38 << 456.0;
        // At exactly 700 the share applies again: 700 * 0.42 = 294, raised to 380, instead of the
        // full 700.
        QTest::addRow("700 is not narrow") << 700.0 << 0.42 << 380.0;
    }

    void sidePanelWidth()
    {
        QFETCH(double, window);
        QFETCH(double, factor);
        QFETCH(double, width);
        QCOMPARE(::sidePanelWidth(window, factor), width);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestShellLogic)
#include "tst_shell_logic.moc"
