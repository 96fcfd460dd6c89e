#include "agent/agent_client.h"
#include "grill_store.h"
#include "state/order_outbox.h"
#include "state/payment_desk.h"
#include "state/session_keeper.h"
#include "state/ticket_printer.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace grillstore;

namespace {

// The desk with the rooms it works with, in a demo session (no back office: orders are numbered by
// the demo) whose journal lives in a folder of the test's own.
struct DeskRig
{
    QTemporaryDir dir;
    std::unique_ptr<AppConfig> config;
    AgentClient agent;
    Cart cart;
    std::unique_ptr<SessionKeeper> session;
    std::unique_ptr<TicketPrinter> printer;
    std::unique_ptr<OrderOutbox> outbox;
    std::unique_ptr<PaymentDesk> desk;
    QList<Product> plainProducts;

    DeskRig()
    {
        // Never asked: the demo has no server.
        config = grillConfig(dir, QStringLiteral("http://127.0.0.1:9"), QString());
        session = std::make_unique<SessionKeeper>(*config);
        printer = std::make_unique<TicketPrinter>(agent);
        outbox = std::make_unique<OrderOutbox>(*session, *config, cart, *printer);
        outbox->setJournalFolder(dir.filePath(QStringLiteral("journal")));
        desk = std::make_unique<PaymentDesk>(*outbox, cart, agent);
        QObject::connect(session.get(), &SessionKeeper::starting, session.get(), [this](SessionMode mode) {
            cart.clear();
            outbox->open(mode);
            desk->endSession();
        });
    }

    bool startDemo()
    {
        if (!await(session->startDemo()).ok())
            return false;
        for (const Product &product : session->data().catalog().products) {
            if (!product.hasOptions())
                plainProducts.append(product);
        }
        return plainProducts.size() >= 2;
    }

    JournalEntry entry(qint64 id) const { return outbox->journal().entry(id).value_or(JournalEntry()); }
};

QStringList lineNames(const QList<CartLine> &lines)
{
    QStringList names;
    for (const CartLine &line : lines)
        names.append(line.selection.product.name);
    return names;
}

} // namespace

class TestPaymentDesk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An approval is journaled for the basket the payment was asked for, even when the basket has
    // changed since; placing it takes only those lines out of the basket.
    void approvalBelongsToTheBasketItWasTakenFor()
    {
        DeskRig rig;
        QVERIFY(rig.startDemo());
        const Product paidFor = rig.plainProducts.at(0);
        const Product addedLater = rig.plainProducts.at(1);
        rig.cart.add(ItemSelection(paidFor));
        const BasketSnapshot asked = rig.desk->snapshotBasket(true, QStringLiteral("Card"));
        rig.cart.add(ItemSelection(addedLater));

        const std::optional<qint64> id =
            rig.desk->recordCardApproval(asked.draft.total, nlohmann::ordered_json{{"status", "approved"}}, asked);
        QVERIFY(id);
        JournalEntry entry = rig.entry(*id);
        QCOMPARE(entry.state, EntryState::approved);
        QCOMPARE(entry.draft.lines.size(), 1);
        QCOMPARE(entry.draft.lines.first().name, paidFor.name);
        QVERIFY(entry.payment.paid);
        QCOMPARE(entry.payment.method, QStringLiteral("Card"));
        QCOMPARE(entry.payment.approvedAmount, std::optional<double>(asked.draft.total));
        QCOMPARE(rig.cart.lineCount(), 2);

        QVERIFY(await(rig.outbox->placeApprovedOrder(*id)).ok());
        QCOMPARE(rig.entry(*id).state, EntryState::placed);
        QCOMPARE(lineNames(rig.cart.lines()), QStringList{addedLater.name});
    }

    // Every share taken is written into one approved entry before anything else; shares of £0.00
    // are passed over; the order goes out once, when all are settled.
    void sharesAreCollectedIntoOneEntry_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QList<int>>("dueAfterEach");
        QTest::addRow("two shares") << QList<double>{5.0, 3.5} << QList<int>{1, 2};
        QTest::addRow("a zero share between") << QList<double>{5.0, 0.0, 3.5} << QList<int>{2, 3};
        QTest::addRow("a zero share first") << QList<double>{0.0, 4.25, 4.25} << QList<int>{2, 3};
    }

    void sharesAreCollectedIntoOneEntry()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QList<int>, dueAfterEach);
        DeskRig rig;
        QVERIFY(rig.startDemo());
        rig.cart.add(ItemSelection(rig.plainProducts.at(0)));
        QSignalSpy changes(rig.desk.get(), &PaymentDesk::sharesChanged);
        rig.desk->startShares(amounts);
        QCOMPARE(rig.desk->shares()->next, amounts.first() == 0.0 ? 1 : 0);

        qint64 collectedPennies = 0;
        for (int taken = 0; taken < dueAfterEach.size(); ++taken) {
            const double amount = amounts.at(rig.desk->shares()->next);
            QVERIFY(rig.desk->collectShare(PaymentShare{taken == 0 ? QStringLiteral("Cash") : QStringLiteral("Card"), amount},
                                           std::nullopt));
            collectedPennies += qRound64(amount * 100);
            QCOMPARE(rig.desk->shares()->next, dueAfterEach.at(taken));
            QVERIFY(rig.desk->shares()->entry);
            const JournalEntry entry = rig.entry(*rig.desk->shares()->entry);
            QCOMPARE(entry.state, EntryState::approved);
            QCOMPARE(entry.draft.shares.size(), taken + 1);
            QCOMPARE(qRound64(entry.payment.approvedAmount.value_or(0) * 100), collectedPennies);
            // Once a share is taken the collection cannot be dropped.
            QVERIFY(!rig.desk->dropShares());
        }
        QVERIFY(rig.desk->shares()->complete());
        const qint64 entryId = *rig.desk->shares()->entry;
        QCOMPARE(rig.outbox->journal().entries({EntryState::approved}).size(), 1);
        QCOMPARE(rig.entry(entryId).draft.paymentMethod, QStringLiteral("Cash+Card"));

        // The checkout redraws at the start and at every share taken.
        QCOMPARE(changes.count(), 1 + dueAfterEach.size());

        QVERIFY(await(rig.desk->placeShares()).ok());
        QCOMPARE(rig.entry(entryId).state, EntryState::placed);
        QCOMPARE(rig.desk->shares(), nullptr);
        QVERIFY(rig.cart.isEmpty());
        QVERIFY(changes.count() > 1 + dueAfterEach.size());
    }

    // A collection is dropped freely before any share is taken, and ends by itself when its order
    // is settled in the order queue (placed or discarded there).
    void collectionEndsWhenNothingIsLeftToCollect()
    {
        DeskRig rig;
        QVERIFY(rig.startDemo());
        rig.cart.add(ItemSelection(rig.plainProducts.at(0)));
        rig.desk->startShares({4.0, 4.0});
        QVERIFY(rig.desk->dropShares());
        QCOMPARE(rig.desk->shares(), nullptr);

        rig.desk->startShares({4.0, 4.0});
        QVERIFY(rig.desk->collectShare(PaymentShare{QStringLiteral("Cash"), 4.0}, std::nullopt));
        QSignalSpy changes(rig.desk.get(), &PaymentDesk::sharesChanged);
        QVERIFY(rig.outbox->discardEntry(*rig.desk->shares()->entry));
        QCOMPARE(rig.desk->shares(), nullptr);
        QCOMPARE(changes.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPaymentDesk)
#include "tst_payment_desk.moc"
