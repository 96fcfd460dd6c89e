/*
 * Checks the print jobs that TicketPrinter sends and the JSON record it builds for them. The
 * sending tests run an AgentClient, one of them connected to a FakeAgent over a local WebSocket,
 * and compare each decoded job with what TicketPrinter::record gives for the same order. The
 * record tests call that static method directly and compare dumped text, so key order and number
 * format count as much as the values. Client and fake share one thread, so nothing moves between
 * them until a QTRY macro runs the event loop.
 */
#include "agent/agent_client.h"
#include "state/ticket_printer.h"
#include "support/fake_agent.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QTimeZone>

using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

// An order of one line, paid or not.
OrderDraft oneLineOrder(bool paid)
{
    // The price 8.5 is an exact double, so this order brings no rounding into the comparison of
    // jobs; the penny cases have their own test below.
    OrderDraft draft;
    OrderDraftLine line;
    line.name = QStringLiteral("Margherita");
    line.qty = 1;
    line.unitPrice = 8.5;
    draft.lines.append(line);
    draft.subtotal = 8.5;
    draft.total = 8.5;
    draft.paid = paid;
    draft.paymentMethod = paid ? QStringLiteral("Card") : QStringLiteral("Unpaid");
    return draft;
}

// The report and the business object of every print job the agent received, in order.
QList<QPair<QString, Json>> printJobs(const FakeAgent &agent)
{
    // The list is rebuilt from the fake's log at each call, which lets QTRY_COMPARE poll it until
    // the expected number of jobs is there.
    QList<QPair<QString, Json>> jobs;
    for (const Json &message : agent.receivedJson()) {
        // value() falls back to "" when the key is missing, but it throws on JSON that is not an
        // object, so the client's messages have to be objects here.
        if (message.value("action", "") != "print")
            continue;
        // The business object travels as base64 of JSON text, so it is decoded first and parsed
        // below. at() and this form of parse() throw on a missing key or malformed text, which
        // makes a broken job fail the test rather than vanish from the list.
        const QByteArray payload = QByteArray::fromBase64(
            QByteArray::fromStdString(message.at("businessObjectBase64").get<std::string>()));
        jobs.append({QString::fromStdString(message.at("reportDescription").get<std::string>()),
                     Json::parse(payload.toStdString())});
    }
    return jobs;
}

} // namespace

class TestTicketPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kitchen gets every order; a paid one also gets its receipt, from the same record.
    void paidOrdersAlsoGetTheirReceipt_data()
    {
        // The column names and types have to match the QFETCH calls in the test of the same name,
        // as Qt Test looks them up by name at run time.
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QStringList>("reports");
        QTest::addRow("unpaid") << false << QStringList{QStringLiteral("KitchenTicket")};
        // The list gives the order of arrival as well as the content: the kitchen ticket is
        // expected first, then the receipt.
        QTest::addRow("paid") << true << QStringList{QStringLiteral("KitchenTicket"), QStringLiteral("Receipt58m")};
    }

    void paidOrdersAlsoGetTheirReceipt()
    {
        QFETCH(bool, paid);
        QFETCH(QStringList, reports);
        FakeAgent fake;
        // The fake has to listen before url() is read, because the free port is only known once
        // listen() has succeeded.
        QVERIFY(fake.listen());
        AgentClient agent;
        agent.setTimings({std::chrono::milliseconds(10), std::chrono::milliseconds(500)});
        agent.configure(fake.url());
        // The connection is made while this macro runs the event loop. Printing waits for it,
        // since print() returns false without an agent, as the next test shows.
        QTRY_COMPARE(agent.state(), AgentState::connected);
        TicketPrinter printer(agent);
        const OrderDraft draft = oneLineOrder(paid);
        // A fixed time lets the expected record, built again further down, match the one that was
        // sent.
        const QDateTime taken(QDate(2026, 12, 19), QTime(19, 30), QTimeZone::utc());

        QVERIFY(printer.print(QStringLiteral("2001"), draft, taken));
        // print() has returned by now, but the fake logs a job only when its socket is read, so
        // the count is polled before the jobs are taken.
        QTRY_COMPARE(printJobs(fake).size(), reports.size());
        const QList<QPair<QString, Json>> jobs = printJobs(fake);
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            QCOMPARE(jobs.at(i).first, reports.at(i));
            // Text is compared rather than JSON values because 12 and 12.0 are equal as values and
            // differ only once dumped.
            QCOMPARE(QString::fromStdString(jobs.at(i).second.dump()),
                     QString::fromStdString(TicketPrinter::record(QStringLiteral("2001"), draft, taken).dump()));
        }
    }

    // Without the agent nothing goes out, and the caller learns it, so the ticket is printed later.
    void nothingIsPrintedWithoutTheAgent()
    {
        // configure() is not called, so this client has no address to connect to and print() has
        // to return false.
        AgentClient agent;
        TicketPrinter printer(agent);
        QVERIFY(!printer.print(QStringLiteral("2001"), oneLineOrder(true), QDateTime::currentDateTimeUtc()));
    }

    void ticketRecordKeepsKeyOrderAndTypes()
    {
        OrderDraft draft;
        draft.service = ServiceType::dineIn;
        draft.tableName = QStringLiteral("T4");
        draft.customerName = QStringLiteral("Ana");
        draft.subtotal = 12.0;
        draft.discount = 1.5;
        draft.extraCharge = 1.0;
        draft.tips = 0.5;
        // The amounts agree with each other: 12.0 - 1.5 + 1.0 + 0.5 = 12.0, and the single line
        // gives 2 x 6.0 = 12.0.
        draft.total = 12.0;
        draft.paymentMethod = QStringLiteral("Card+Cash");
        draft.paid = true;
        OrderDraftLine line;
        line.name = QStringLiteral("Margherita");
        line.qty = 2;
        line.unitPrice = 6.0;
        line.size = QStringLiteral("Large");
        line.added = QStringList{QStringLiteral("Mushrooms")};
        draft.lines.append(line);
        // The receipt's sums and payment come after the keys kitchen layouts read, which keep their
        // order; the time is the order's, in UTC, whatever zone it was given in.
        const QDateTime taken(QDate(2026, 12, 31), QTime(22, 40, 5), QTimeZone(3600));
        // The time was given at 22:40:05 in a zone 3600 seconds ahead of UTC, so the record shows
        // 21:40:05Z. Text fields left unset, such as phone and note, come out as "" and their keys
        // stay.
        QCOMPARE(QString::fromStdString(TicketPrinter::record(QStringLiteral("77"), draft, taken).dump()),
                 QStringLiteral("{\"orderNumber\":\"77\",\"service\":\"Dine-in\",\"table\":\"T4\",\"customer\":\"Ana\","
                                "\"phone\":\"\",\"address\":\"\",\"note\":\"\",\"total\":12.0,\"lines\":[{\"qty\":2,"
                                "\"name\":\"Margherita\",\"size\":\"Large\",\"modifiers\":\"+Mushrooms\",\"total\":12.0}],"
                                "\"subtotal\":12.0,\"discount\":1.5,\"extraCharge\":1.0,\"tips\":0.5,"
                                "\"paymentMethod\":\"Card+Cash\",\"paid\":true,\"time\":\"2026-12-31T21:40:05Z\"}"));
        // An order without a table keeps the "table" key with null, unlike the unset text fields,
        // which are written as "".
        draft.tableName.reset();
        QVERIFY(TicketPrinter::record(QStringLiteral("77"), draft, taken).dump().find("\"table\":null") != std::string::npos);
    }

    // The ticket and the receipt carry money to the penny: sums and products of prices that are
    // not exact doubles are written as the screens show them, and a whole amount keeps its ".0".
    void ticketAmountsAreWrittenToThePenny_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QList<int>>("quantities");
        QTest::addColumn<QStringList>("lineTotals");
        QTest::addColumn<QString>("subtotal");
        // As doubles, 3 x 3.20 gives 9.600000000000001 and 0.1 + 0.2 gives 0.30000000000000004,
        // both just above the wanted amount, while 7 x 1.15 gives 8.049999999999999, just below
        // it. The rows therefore need real rounding: cutting off digits would turn the last one
        // into 8.04.
        QTest::addRow("3 x 3.20") << QList<double>{3.20} << QList<int>{3} << QStringList{QStringLiteral("9.6")} << "9.6";
        QTest::addRow("0.1 + 0.2") << QList<double>{0.10, 0.20} << QList<int>{1, 1} << QStringList{QStringLiteral("0.1"), QStringLiteral("0.2")}
                                   << "0.3";
        QTest::addRow("7 x 1.15") << QList<double>{1.15} << QList<int>{7} << QStringList{QStringLiteral("8.05")} << "8.05";
        QTest::addRow("whole pounds") << QList<double>{6.0} << QList<int>{2} << QStringList{QStringLiteral("12.0")} << "12.0";
    }

    // The draft is filled with raw, unrounded sums, and the dumped record is then searched for the
    // exact text of each amount.
    void ticketAmountsAreWrittenToThePenny()
    {
        QFETCH(QList<double>, prices);
        QFETCH(QList<int>, quantities);
        QFETCH(QStringList, lineTotals);
        QFETCH(QString, subtotal);
        OrderDraft draft;
        draft.paymentMethod = QStringLiteral("Cash");
        draft.paid = true;
        // The draft's subtotal is the basket's: the plain sum of price x quantity over the lines.
        for (int i = 0; i < prices.size(); ++i) {
            OrderDraftLine line;
            line.name = QStringLiteral("Item %1").arg(i);
            line.unitPrice = prices.at(i);
            line.qty = quantities.at(i);
            draft.lines.append(line);
            draft.subtotal += line.unitPrice * line.qty;
        }
        // The total is parsed from the expected text, so the rounding error sits in the subtotal,
        // the line products and the payment share, which are the amounts checked below.
        draft.total = subtotal.toDouble();
        draft.shares = {PaymentShare{QStringLiteral("Cash"), draft.subtotal}};
        // The time is left default-constructed, as none of the checks below look at it.
        const QString text = QString::fromStdString(TicketPrinter::record(QStringLiteral("9"), draft, {}).dump());
        for (int i = 0; i < lineTotals.size(); ++i) {
            // The closing brace belongs to the pattern: without it, "total":9.6 would also be
            // found at the start of 9.600000000000001. It also fixes "total" as the last key of a
            // line.
            const QString line = QStringLiteral("\"name\":\"Item %1\",\"size\":\"\",\"modifiers\":\"\",\"total\":%2}")
                                     .arg(i)
                                     .arg(lineTotals.at(i));
            QVERIFY2(text.contains(line), qPrintable(text));
        }
        // The comma and the brace end the number here for the same reason, so a longer tail of
        // digits cannot pass.
        QVERIFY2(text.contains(QStringLiteral("\"subtotal\":") + subtotal + QLatin1Char(',')), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("\"amount\":") + subtotal + QLatin1Char('}')), qPrintable(text));
    }
};

// The guiless main creates a QCoreApplication, which gives the sockets an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestTicketPrinter)
#include "tst_ticket_printer.moc"
