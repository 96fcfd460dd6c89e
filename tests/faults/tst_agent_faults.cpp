// The local agent failing in every way it can while the till takes a card payment, through the
// real application state and a real local WebSocket peer: the payment ends as it is meant to, the
// operator is told why, the basket survives a payment that did not go through, and the link
// recovers so the order can still be paid, placed and printed.

#include "data/demo_data.h"
#include "l10n/strings.h"
#include "state/app_state.h"
#include "support/fake_agent.h"
#include "support/test_support.h"
#include "ui/checkout/checkout_logic.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

enum class AgentFault
{
    refusedHandshake, // the agent refuses the link
    dropMidPayment,   // the link breaks while the card terminal works
    garbageFrame,     // frames that are no message arrive before the answer
    wrongIdAnswer,    // an answer to another payment
    binaryFrame,      // the answer in a binary frame
    oversizedFrame,   // a frame larger than any message
    silence,          // no answer at all
};

constexpr auto retryUnit = 10ms;
// Waits out a payment in the rows where nothing answers; the others answer long before.
constexpr auto shortPaymentWait = 800ms;
constexpr auto longPaymentWait = 120s;

Json payResult(const QString &id, bool approved)
{
    return {{"action", "pos.pay.result"}, {"id", id.toStdString()}, {"success", approved},
            {"message", approved ? "Approved" : "Declined"}};
}

struct Terminal
{
    QTemporaryDir dir;
    FakeAgent agent;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;

    explicit Terminal(std::chrono::milliseconds paymentWait)
    {
        agent.listen();
        Brand brand;
        brand.id = QStringLiteral("olvento");
        brand.displayName = QStringLiteral("Olvento POS");
        config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
        config->setAgentUrl(agent.url());
        state = std::make_unique<AppState>(*config);
        state->setJournalFolder(dir.filePath(QStringLiteral("journal")));
        state->agent().setTimings({retryUnit, paymentWait});
    }

    void fillBasket()
    {
        for (const Product &product : state->catalog().products) {
            if (!product.hasOptions()) {
                state->cart().add(ItemSelection(product));
                state->cart().add(ItemSelection(product));
                break;
            }
        }
        state->cart().setAdjustments(5.0, 1.0, QStringLiteral("ring twice"), 0.5);
    }

    QStringList basket() const
    {
        QStringList lines;
        for (const CartLine &line : state->cart().lines())
            lines.append(line.mergeKey() + QLatin1Char('x') + QString::number(line.qty));
        return lines;
    }

    QList<Json> received(const char *action) const
    {
        QList<Json> messages;
        for (const Json &message : agent.receivedJson())
            if (message.value("action", "") == action)
                messages.append(message);
        return messages;
    }
};

} // namespace

Q_DECLARE_METATYPE(AgentFault)

class TestAgentFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void cardPaymentUnderEveryFault_data()
    {
        QTest::addColumn<AgentFault>("fault");
        QTest::addColumn<bool>("approved");     // how the payment ends
        QTest::addColumn<QString>("message");   // what the operator reads when it is not approved
        QTest::addColumn<bool>("linkBroke");    // the link failed, with a reason, and was made again
        QTest::addColumn<bool>("cancelSent");   // the agent was told to give up on the payment
        // The approval came after the wait had ended, and was reported as a late answer.
        QTest::addColumn<bool>("late");

        QTest::addRow("refused handshake") << AgentFault::refusedHandshake << false << "Agent not connected"
                                           << true << false << false;
        // A lost link ends the wait at once: the answer could only come on it.
        QTest::addRow("drop mid-payment") << AgentFault::dropMidPayment << false << "Agent not connected" << true
                                          << false << true;
        QTest::addRow("garbage frame") << AgentFault::garbageFrame << true << "" << false << false << false;
        QTest::addRow("wrong-id answer") << AgentFault::wrongIdAnswer << false << "Payment timed out" << false
                                         << true << false;
        QTest::addRow("binary frame") << AgentFault::binaryFrame << true << "" << false << false << false;
        QTest::addRow("oversized frame") << AgentFault::oversizedFrame << false << "Agent not connected" << true
                                         << false << true;
        QTest::addRow("silence") << AgentFault::silence << false << "Payment timed out" << false << true << false;
    }

    void cardPaymentUnderEveryFault()
    {
        QFETCH(AgentFault, fault);
        QFETCH(bool, approved);
        QFETCH(QString, message);
        QFETCH(bool, linkBroke);
        QFETCH(bool, cancelSent);
        QFETCH(bool, late);

        const bool waitsItOut = fault == AgentFault::silence || fault == AgentFault::wrongIdAnswer;
        Terminal t(waitsItOut ? shortPaymentWait : longPaymentWait);
        if (fault == AgentFault::refusedHandshake)
            t.agent.setRefuseHandshakes(true);
        // The link opens with the session.
        QVERIFY(await(t.state->startDemo()).ok());
        if (fault != AgentFault::refusedHandshake)
            QTRY_COMPARE(t.state->agent().state(), AgentState::connected);
        t.fillBasket();
        const QStringList basket = t.basket();
        const double total = t.state->cart().total();
        const int ordersBefore = int(t.state->orders().size());
        const QString id = QStringLiteral("1700000000123");

        // Why the link failed, as the settings screen shows it at the time.
        QStringList linkErrors;
        connect(&t.state->agent(), &AgentClient::retryScheduled, this,
                [&] { linkErrors.append(t.state->agent().lastError()); });
        if (fault == AgentFault::refusedHandshake)
            QTRY_VERIFY(t.agent.refusedCount() >= 1 && !linkErrors.isEmpty());
        QStringList lateApprovals;
        connect(&t.state->agent(), &AgentClient::latePaymentAnswer, this, [&](const QString &lateId, const Json &m) {
            if (isCardApproved(m))
                lateApprovals.append(lateId);
        });

        // The payment, as the checkout starts it.
        std::optional<Json> answer;
        auto pay = [](AgentClient *agent, QString payId, double amount, std::optional<Json> *out) -> QCoro::Task<> {
            *out = co_await agent->payByCard(payId, amount);
        }(&t.state->agent(), id, total, &answer);
        if (fault != AgentFault::refusedHandshake)
            QTRY_VERIFY(!t.received("pos.pay").isEmpty());

        const QByteArray result = QByteArray::fromStdString(payResult(id, true).dump());
        switch (fault) {
        case AgentFault::refusedHandshake:
            break;
        case AgentFault::dropMidPayment:
            // The card terminal approves while the link is down; the agent tells us once it is back.
            t.agent.abortClients();
            QTRY_VERIFY(answer.has_value());
            QTRY_COMPARE(t.agent.connectionCount(), 2);
            QTRY_COMPARE(t.state->agent().state(), AgentState::connected);
            t.agent.send(AgentFrame::binary(result));
            break;
        case AgentFault::garbageFrame:
            t.agent.sendText(QStringLiteral("{\"action\":\"pos.pay.result\",\"id\":"));
            t.agent.sendText(QStringLiteral("[{\"action\":\"pos.pay.result\"}]"));
            t.agent.sendBinary(QByteArray("{\"action\":\"pos.pay.result\",\"success\":true,\"x\":\"\xC3\x28\"}"));
            t.agent.sendText(QStringLiteral("\"pos.pay.result\""));
            // Frames arrive in order: once this one is read, the ones before it were passed over.
            t.agent.sendJson({{"action", "printers"}, {"printers", {"Kitchen"}}});
            QTRY_COMPARE(t.state->agent().printers(), QStringList{QStringLiteral("Kitchen")});
            QVERIFY(!answer);
            t.agent.sendText(QString::fromUtf8(result));
            break;
        case AgentFault::wrongIdAnswer:
            t.agent.sendJson(payResult(QStringLiteral("1699999999999"), true));
            break;
        case AgentFault::binaryFrame:
            t.agent.sendBinary(result);
            break;
        case AgentFault::oversizedFrame:
            t.agent.sendBinary(QByteArray(qsizetype(AgentClient::maxMessageSize) + 1, ' '));
            QTRY_VERIFY(answer.has_value());
            QTRY_COMPARE_WITH_TIMEOUT(t.agent.connectionCount(), 2, 60000);
            QTRY_COMPARE(t.state->agent().state(), AgentState::connected);
            t.agent.sendJson(payResult(id, true));
            break;
        case AgentFault::silence:
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 30000);
        if (late)
            QTRY_COMPARE(lateApprovals, QStringList{id});
        else
            QVERIFY(lateApprovals.isEmpty());

        // How it ended, and what the operator reads.
        QCOMPARE(isCardApproved(*answer), approved);
        if (!approved)
            QCOMPARE(cardDeclineMessage(*answer), message);
        const QList<Json> cancels = t.received("pos.pay.cancel");
        QCOMPARE(!cancels.isEmpty(), cancelSent);
        if (cancelSent)
            QCOMPARE(cancels.first().value("id", ""), id.toStdString());
        if (linkBroke) {
            QVERIFY(!linkErrors.isEmpty());
            QVERIFY(!linkErrors.first().isEmpty());
        } else {
            QVERIFY(linkErrors.isEmpty());
            QCOMPARE(t.state->agent().state(), AgentState::connected);
            QCOMPARE(t.agent.connectionCount(), 1);
        }

        if (!approved) {
            // Nothing lost: the basket is as it was, nothing was placed or printed...
            QCOMPARE(t.basket(), basket);
            QCOMPARE(t.state->cart().total(), total);
            QCOMPARE(int(t.state->orders().size()), ordersBefore);
            QVERIFY(t.received("print").isEmpty());
            // ... and once the agent is reachable the payment can be taken again.
            t.agent.setRefuseHandshakes(false);
            t.agent.setReply(QStringLiteral("pos.pay"), {AgentFrame::json(payResult(id, true))});
            QTRY_COMPARE_WITH_TIMEOUT(t.state->agent().state(), AgentState::connected, 10000);
            const auto retried = await(t.state->agent().payByCard(id, total));
            QVERIFY(retried.ok());
            QVERIFY(isCardApproved(*retried.value));
        }

        // The link is back and has nothing to report.
        QTRY_COMPARE(t.state->agent().state(), AgentState::connected);
        QVERIFY(!t.state->agent().hasLastError());

        // Paid: as the checkout does, the approval is journaled at once and the order placed from it,
        // with the basket it was paid for; both tickets print.
        const std::optional<qint64> approval = t.state->recordCardApproval(total, *answer);
        QVERIFY(approval);
        const auto placed = await(t.state->placeApprovedOrder(*approval));
        QVERIFY2(placed.ok(), qPrintable(placed.errorText()));
        QCOMPARE(t.state->journal().entry(*approval)->state, EntryState::placed);
        QVERIFY(t.state->cart().isEmpty());
        QCOMPARE(int(t.state->orders().size()), ordersBefore + 1);
        QCOMPARE(t.state->orders().first().total, total);
        QTRY_COMPARE(t.received("print").size(), 2);
    }
};

QTEST_MAIN(TestAgentFaults)
#include "tst_agent_faults.moc"
