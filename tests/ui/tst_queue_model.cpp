/*
 * Runs the order queue's models and text rules on hand-made data and compares what they give with
 * the exact English texts and counts. Two tests go through live objects: a journal in a temporary
 * folder feeds QueueModel, and a session's orders feed the list of recent server orders, with
 * signal spies showing how rows change. The remaining tests call QueueLogic or JournalEntry
 * directly with tables of states and counts. A model gets its journal or session before its rows
 * are read, and spies are attached after that first fill, so they record later changes alone.
 */
#include "l10n/strings.h"
#include "ui/orders/queue_logic.h"
#include "ui/orders/queue_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// Decodes as UTF-8 because the expected texts hold characters outside ASCII, such as ×, ·, £ and
// the left-to-right mark U+200E.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives one line with a size and one without, so the summary has to handle both forms. The total
// is set by hand, not added up from the lines, and equals the amount in the card payment below.
OrderDraft draft(const char *note)
{
    OrderDraft draft;
    draft.note = s(note);
    draft.total = 23.5;
    OrderDraftLine pizza;
    pizza.name = s("Margherita");
    pizza.size = s("Large 14\"");
    pizza.qty = 2;
    OrderDraftLine cola;
    cola.name = s("Cola");
    cola.qty = 1;
    draft.lines = {pizza, cola};
    return draft;
}

const JournalPayment unpaid{s("Unpaid"), false};
// The approved amount matches the draft's total of 23.5. A test that needs the two to differ
// changes its own copy.
const JournalPayment card{s("Card"), true, 23.5, std::nullopt};

} // namespace

class TestQueueModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so the English texts
    // compared below don't depend on the machine's language or on an earlier test.
    void init() { Strings::setCurrentLocale(s("en")); }

    void rowsFollowTheJournalRowByRow()
    {
        // Declared before the journal and therefore destroyed after it: the journal object is gone
        // before the folder with its database file is removed.
        QTemporaryDir dir;
        OrderJournal journal;
        journal.open(dir.path(), s("orders-test.sqlite"));
        // Rows follow the order of adding, so this entry is row 0 and the paid one row 1. The two
        // differ in state and payment, which makes the waiting count and the paid count 1 each out
        // of 2 rows.
        const qint64 placedLater = *journal.add(EntryState::queued, draft("a"), Json(), Json(), unpaid);
        const qint64 paid = *journal.add(EntryState::approved, draft("b"), Json(), Json(), card);

        QueueModel model;
        // Attached before the journal is set, so the first fill is checked as well as the later
        // changes. In this mode a broken model rule is reported as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setJournal(&journal);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.waitingCount(), 1);
        QCOMPARE(model.paidUnplacedCount(), 1);
        // A line reads as quantity, name and size, and lines are joined with a comma. The cola has
        // no size, so its part ends after the name without a dot.
        QCOMPARE(model.data(model.index(0), QueueModel::SummaryRole).toString(),
                 s("2× Margherita · Large 14\", 1× Cola"));
        QCOMPARE(model.data(model.index(1), QueueModel::StatusRole).value<QueueModel::Status>(),
                 QueueModel::Status::Approved);
        // An approved entry is paid but was not sent yet, so its button offers to place the order,
        // not to send it again.
        QCOMPARE(model.data(model.index(1), QueueModel::SendLabelRole).toString(), s("Place order"));
        // The amount reads left to right inside Farsi and Arabic text too.
        QCOMPARE(model.data(model.index(1), QueueModel::PaymentTextRole).toString(), s("Card \u200E£23.50\u200E"));

        // The spies start here, after setJournal and the first rows, so the counts below belong to
        // the three journal changes that follow.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);

        // A state change updates its row in place.
        QVERIFY(journal.setState(paid, EntryState::rejected, s("Kitchen closed")));
        QCOMPARE(updated.count(), 1);
        // The first argument of dataChanged is the top left index of the changed range, which has
        // to be the row of the paid entry.
        QCOMPARE(updated.first().first().toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(1), QueueModel::ErrorRole).toString(), s("Kitchen closed"));
        // After a refusal the operator may still find the order on the server, so the rejected row
        // offers to confirm it as placed.
        QVERIFY(model.data(model.index(1), QueueModel::CanConfirmPlacedRole).toBool());

        // A placed order leaves the queue; a new one joins at the end.
        QVERIFY(journal.markPlaced(placedLater, s("2001")));
        // Row 0 leaves, so the paid entry moves up from row 1 to row 0. The entry added next then
        // lands in row 1, behind it.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.count(), 1);
        const qint64 next = *journal.add(EntryState::queued, draft("c"), Json(), Json(), unpaid);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowOf(next), 1);
        // An id that is no longer in the queue gives -1, though its entry was in the model before.
        QCOMPARE(model.rowOf(placedLater), -1);
        // A reset would make a view drop its rows and its scroll position, so the changes have to
        // arrive as single updates, removals and insertions.
        QCOMPARE(resets.count(), 0);

        // The model still points to the journal when it closes, and must empty itself instead of
        // showing rows it can no longer back up.
        journal.close();
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.waitingCount(), 0);
    }

    // Sending again and discarding are allowed in the same four states. While an order is being
    // sent nothing is allowed, as its outcome is still open, and placed and discarded are final.
    // Confirming that the order is there makes sense just for rejected and uncertain, where an
    // attempt was made.
    void whatTheOperatorMayDo_data()
    {
        QTest::addColumn<EntryState>("state");
        QTest::addColumn<bool>("sendAgain");
        QTest::addColumn<bool>("itIsThere");
        QTest::addColumn<bool>("discard");
        QTest::addRow("approved") << EntryState::approved << true << false << true;
        QTest::addRow("queued") << EntryState::queued << true << false << true;
        QTest::addRow("sending") << EntryState::sending << false << false << false;
        QTest::addRow("rejected") << EntryState::rejected << true << true << true;
        QTest::addRow("uncertain") << EntryState::uncertain << true << true << true;
        QTest::addRow("placed") << EntryState::placed << false << false << false;
        QTest::addRow("discarded") << EntryState::discarded << false << false << false;
    }

    void whatTheOperatorMayDo()
    {
        QFETCH(EntryState, state);
        QFETCH(bool, sendAgain);
        QFETCH(bool, itIsThere);
        QFETCH(bool, discard);
        QCOMPARE(QueueLogic::canSendAgain(state), sendAgain);
        QCOMPARE(QueueLogic::canConfirmPlaced(state), itIsThere);
        QCOMPARE(QueueLogic::canDiscard(state), discard);
    }

    // Asks twice about the same entry, first unpaid and then paid, so the refund sentence is shown
    // to depend on the payment.
    void discardingAPaidOrderSaysToRefund()
    {
        JournalEntry entry;
        entry.id = 7;
        entry.draft = draft("a");
        entry.payment = unpaid;
        QCOMPARE(QueueLogic::discardQuestion(entry), s("Discard order L-7? It will not be sent."));
        entry.payment = card;
        entry.payment.approvedAmount = 11.75; // a divided bill: the share that was charged
        // The draft's total is still 23.5, so £11.75 in the question proves that the amount comes
        // from the payment and not from the order.
        QCOMPARE(QueueLogic::discardQuestion(entry),
                 s("Discard order L-7? It will not be sent. It was paid (Card \u200E£11.75\u200E): the payment "
                   "must be refunded to the customer."));
    }

    void serverOrdersNewestFirstAndFollowTheSession()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QList<OrderSummary> orders;
        // Five orders more than the list shows, so it has to cut the oldest ones off.
        for (int i = 0; i < ServerOrderListModel::shownOrders + 5; ++i) {
            OrderSummary order;
            order.id = s("o-") + QString::number(i);
            order.number = QString::number(2000 + i);
            // Ages are in minutes and jump about: i = 0 to 5 gives 0, 7, 14, 21, 28 and 5. They
            // repeat after 30 orders, which is why the check below accepts equal times.
            order.time = now.addSecs(-60LL * ((i * 7) % 30)); // out of order, as a server may list them
            order.total = 8.5;
            order.service = ServiceType::dineIn;
            // The spaces around the name must be gone in the row's detail text below.
            order.customerName = s(" Eleanor ");
            orders.append(order);
        }
        SessionData session;
        session.setOrders(orders);

        QueueModel model;
        ServerOrderListModel *recent = model.serverOrders();
        QAbstractItemModelTester tester(recent, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSession(&session);
        QCOMPARE(recent->count(), ServerOrderListModel::shownOrders);
        // Starts a day ahead, so the first row passes whatever its time is, and each later row is
        // held against the one above it.
        QDateTime previous = now.addDays(1);
        for (int row = 0; row < recent->count(); ++row) {
            const QModelIndex index = recent->index(row);
            const QString number = index.data(ServerOrderListModel::NumberRole).toString();
            const auto found = std::find_if(orders.begin(), orders.end(),
                                            [&](const OrderSummary &o) { return o.number == number; });
            QVERIFY(found != orders.end());
            QVERIFY(found->time <= previous);
            previous = found->time;
        }
        // Service, name and total are the same in all the orders, so these texts hold whichever
        // order is on top.
        QCOMPARE(recent->index(0).data(ServerOrderListModel::DetailRole).toString(), s("Dine-in · Eleanor"));
        QCOMPARE(recent->index(0).data(ServerOrderListModel::TotalTextRole).toString(), s("£8.50"));

        // A reload with a new order adds its row without starting over.
        QSignalSpy resets(recent, &QAbstractItemModel::modelReset);
        // Its time lies a minute after now, while the others are at now or earlier, so it must
        // become row 0. The count stays the same because the oldest shown row drops off the end.
        OrderSummary fresh = orders.first();
        fresh.id = s("o-new");
        fresh.number = s("2999");
        fresh.time = now.addSecs(60);
        orders.prepend(fresh);
        session.setOrders(orders);
        QCOMPARE(recent->index(0).data(ServerOrderListModel::NumberRole).toString(), s("2999"));
        QCOMPARE(recent->count(), ServerOrderListModel::shownOrders);
        QCOMPARE(resets.count(), 0);
    }

    // A local reference is a capital L, a hyphen and a positive number without leading zeros, with
    // nothing after it. The strict form keeps it apart from a server's own number such as 2001.
    void localReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("local");
        QTest::addRow("reference") << s("L-12") << true;
        QTest::addRow("server number") << s("2001") << false;
        QTest::addRow("letter only") << s("L-") << false;
        QTest::addRow("leading zero") << s("L-012") << false;
        QTest::addRow("zero") << s("L-0") << false;
        QTest::addRow("trailing text") << s("L-12a") << false;
        QTest::addRow("lower case") << s("l-12") << false;
        QTest::addRow("empty") << QString() << false;
    }

    void localReferences()
    {
        QFETCH(QString, text);
        QFETCH(bool, local);
        QCOMPARE(JournalEntry::isLocalReference(text), local);
    }

    // Zero gives an empty text, meaning nothing to ask. One and three differ in several words, so
    // the singular and plural are whole sentences and not a number put before a fixed text.
    void promptAtSignInCountsPaidOrders_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("prompt");
        QTest::addRow("none") << 0 << QString();
        QTest::addRow("one") << 1
                             << s("1 paid order has not been placed. The payment was taken: the order can be placed "
                                  "from the order queue without charging again.");
        QTest::addRow("three") << 3
                               << s("3 paid orders have not been placed. The payments were taken: the orders can be "
                                    "placed from the order queue without charging again.");
    }

    void promptAtSignInCountsPaidOrders()
    {
        QFETCH(int, count);
        QFETCH(QString, prompt);
        QCOMPARE(QueueLogic::paidUnplacedPrompt(count), prompt);
    }

    // What the operator is told at sign-in fits what can be done with each paid order: placed without
    // charging again, looked for on the server first, or left for the server it was taken for.
    void promptAtSignInFitsEachPaidOrder_data()
    {
        QTest::addColumn<int>("approved");
        QTest::addColumn<int>("paidUncertain");
        QTest::addColumn<int>("elsewhere");
        QTest::addColumn<QString>("prompt");
        // Kept in variables because the last row joins the same sentences with line breaks, in the
        // order placeable, uncertain, taken elsewhere.
        const QString placeOne = s("1 paid order has not been placed. The payment was taken: the order can be placed "
                                   "from the order queue without charging again.");
        const QString checkOne = s("1 paid order may already be on the server: check the server's orders for it in "
                                   "the order queue, then send it again or discard it.");
        QTest::addRow("none") << 0 << 0 << 0 << QString();
        QTest::addRow("approved") << 1 << 0 << 0 << placeOne;
        QTest::addRow("caught while sending") << 0 << 1 << 0 << checkOne;
        QTest::addRow("two caught while sending")
            << 0 << 2 << 0
            << s("2 paid orders may already be on the server: check the server's orders for them in the order "
                 "queue, then send them again or discard them.");
        QTest::addRow("another server's")
            << 0 << 0 << 1
            << s("1 paid order was taken for another server: it is sent when a session with that server runs.");
        QTest::addRow("each kind") << 1 << 1 << 2
                                   << placeOne + s("\n") + checkOne +
                                          s("\n2 paid orders were taken for another server: they are sent when a "
                                            "session with that server runs.");
    }

    void promptAtSignInFitsEachPaidOrder()
    {
        QFETCH(int, approved);
        QFETCH(int, paidUncertain);
        QFETCH(int, elsewhere);
        QFETCH(QString, prompt);
        JournalPending here;
        here.approved = approved;
        // Here the uncertain entries are all paid, so both counters get the same number.
        here.uncertain = paidUncertain;
        here.paidUncertain = paidUncertain;
        // Paid and not placed covers both kinds. With 0 approved and 1 uncertain it is 1, yet the
        // prompt must not say that this order can simply be placed.
        here.paidUnplaced = approved + paidUncertain;
        JournalPending others;
        others.approved = elsewhere;
        others.paidUnplaced = elsewhere;
        QCOMPARE(QueueLogic::paidUnplacedPrompt(here, others), prompt);
        // Counted once in what stays behind, with the paid ones.
        if (paidUncertain > 0 && approved == 0)
            QVERIFY(!QueueLogic::pendingLines(here).join(QLatin1Char(' ')).contains(s("reached the server")));
    }

    // The paid count takes in approved orders and paid ones that were refused, so the refused line
    // must leave the latter out. An empty text means that nothing stays behind and no question is
    // needed.
    void leavingSaysWhatStays_data()
    {
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("uncertain");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<int>("paidUnplaced");
        QTest::addColumn<int>("approved");
        QTest::addColumn<QString>("warning");
        const QString tail = s("They stay in this terminal's journal and come back at the next sign-in to this "
                               "server and organisation.");
        QTest::addRow("nothing") << 0 << 0 << 0 << 0 << 0 << QString();
        QTest::addRow("one waiting") << 1 << 0 << 0 << 0 << 0 << s("1 order waits to be sent.\n") + tail;
        // Of the 2 paid orders 1 is approved, so 2 - 1 = 1 was refused after payment. That leaves
        // 2 - 1 = 1 for the refused line.
        QTest::addRow("everything")
            << 3 << 2 << 2 << 2 << 1
            << s("3 orders wait to be sent.\n2 orders may not have reached the server.\n1 order was refused by "
                 "the server.\n2 paid orders have not been placed.\n") +
                   tail;
        // 1 - 0 = 1 paid order was refused, and 1 - 1 = 0 remain for the refused line, which is
        // therefore left out.
        QTest::addRow("refused after payment counts once")
            << 0 << 0 << 1 << 1 << 0 << s("1 paid order has not been placed.\n") + tail;
    }

    void leavingSaysWhatStays()
    {
        QFETCH(int, queued);
        QFETCH(int, uncertain);
        QFETCH(int, rejected);
        QFETCH(int, paidUnplaced);
        QFETCH(int, approved);
        QFETCH(QString, warning);
        // The paid uncertain count is not set, as no row here has an uncertain order that was
        // paid.
        JournalPending pending;
        pending.queued = queued;
        pending.uncertain = uncertain;
        pending.rejected = rejected;
        pending.paidUnplaced = paidUnplaced;
        pending.approved = approved;
        QCOMPARE(QueueLogic::leaveWarning(pending), warning);
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// after it.
QTEST_MAIN(TestQueueModel)
#include "tst_queue_model.moc"
