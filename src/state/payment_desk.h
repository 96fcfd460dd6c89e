#pragma once

#include "agent/agent_client.h"
#include "domain/cart.h"
#include "state/order_outbox.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

// A bill divided into equal shares, collected one after another for the basket as it stood at the
// first "Pay". It lives for the session, not the checkout screen: a checkout left with some shares
// collected carries on where it stopped when opened again, so no share is taken twice.
struct ShareCollection
{
    BasketSnapshot snapshot;
    // Every share, in order, in whole pennies.
    QList<double> amounts;
    QList<PaymentShare> collected;
    // The share to collect now; amounts.size() once every share is settled. Shares of £0.00 are
    // passed over.
    int next = 0;
    // The journal entry the collected shares are recorded in (approved, paid without an order).
    std::optional<qint64> entry;

    bool complete() const { return next >= amounts.size(); }
    double collectedTotal() const;
    // The paid order: the snapshot with the shares so far and their payment text.
    OrderDraft draft() const;
};

// A card payment the terminal approved after its wait had ended, waiting for the operator's decision.
// `entryId` is its approved entry in the journal; 0 when the journal could not take it.
struct LateCardApproval
{
    qint64 entryId = 0;
    double amount = 0;
};

// Where money taken is bound to the basket it was taken for: card approvals are journaled the moment
// they come, with that basket; approvals that arrive after their wait ended are held for the
// operator's decision; a divided bill is collected share by share. Orders leave through the outbox.
class PaymentDesk : public QObject
{
    Q_OBJECT

public:
    // How many card payments sent to the agent are kept at most. Each is let go once the agent
    // listens for it no more (paymentClosed); this only bounds a link that never says so, with room
    // for the payments still waiting beside those the agent listens for.
    static constexpr int maxHeldCardPayments = AgentClient::maxUnansweredPayments + 10;

    // Each must outlive the desk.
    PaymentDesk(OrderOutbox &outbox, Cart &cart, AgentClient &agent, QObject *parent = nullptr);

    // The basket as it is now, as an order placed with this payment.
    BasketSnapshot snapshotBasket(bool paid, const QString &paymentMethod) const;
    // Journals a card payment the moment it is approved, bound to the basket as it is now (or to
    // `snapshot`: the basket the payment was asked for); the entry its order is then placed from,
    // none when the journal cannot record it.
    std::optional<qint64> recordCardApproval(double amount, std::optional<nlohmann::ordered_json> terminalAnswer,
                                             std::optional<BasketSnapshot> snapshot = std::nullopt);
    // Keeps what a card payment sent to the agent was for, so that an approval arriving after its wait
    // ended (cancelled, timed out, link lost) is journaled with that basket and reported.
    // `share`: the payment is that share of the divided bill being collected (-1: a whole bill).
    void holdCardPayment(const QString &id, double amount, BasketSnapshot snapshot, int share = -1);

    // The divided bill being collected, or none.
    const ShareCollection *shares() const { return _shares ? &*_shares : nullptr; }
    // Starts collecting the basket as it is now in the given amounts.
    const ShareCollection &startShares(QList<double> amounts);
    // Drops a collection before any share of it was taken; false (kept) once one was.
    bool dropShares();
    // A share was taken: it is journaled with the ones before (the entry stays approved: paid, not
    // placed) before anything else happens, and the next share that is not £0.00 becomes due. False
    // when the journal could not record it; it counts all the same.
    bool collectShare(PaymentShare share, std::optional<nlohmann::ordered_json> terminalAnswer);
    // Places the order of a collection whose shares are all settled, once; outcomes as placeOrder.
    // After a failure the collection stays, so it can be placed again without taking any share again.
    QCoro::Task<QString> placeShares();

    // Late approvals the operator has not decided on yet, oldest first. Kept until decided, so a
    // screen that opens later still puts them to the operator.
    const QList<LateCardApproval> &lateApprovals() const { return _lateApprovals; }
    // The operator's decisions on a late approval: its order is placed (outcomes as
    // placeApprovedOrder), or the order is given up and the money refunded on the card machine (kept
    // in the journal as discarded). Either takes it off the list.
    QCoro::Task<QString> placeLateApproval(qint64 entryId);
    void refundLateApproval(qint64 entryId);

    // The session ended or another began: collected shares and journaled late approvals stay in the
    // journal they were written to, where the order queue takes them over.
    void endSession();

Q_SIGNALS:
    // The divided bill being collected changed (a share taken, placed, dropped).
    void sharesChanged();
    // The card terminal approved a payment after its wait had ended. It is journaled as approved
    // (entry 0 when the journal could not take it) and nothing is placed: the operator decides.
    void lateCardApproval(qint64 entryId, double amount);
    // The list of undecided late approvals changed.
    void lateApprovalsChanged();

private:
    struct HeldCardPayment
    {
        QString id;
        double amount = 0;
        BasketSnapshot snapshot;
        // For one share of a divided bill: which one (-1 for a whole bill).
        int share = -1;
    };

    void _onLatePaymentAnswer(const QString &id, const nlohmann::ordered_json &message);
    void _onEntryChanged(qint64 entryId, EntryState state);
    void _passZeroShares();
    void _forgetLateApproval(qint64 entryId);

    OrderOutbox &_outbox;
    Cart &_cart;
    // Card payments sent to the agent, newest last. Kept across sessions: a late approval is money
    // taken whatever the operator did meanwhile.
    QList<HeldCardPayment> _heldCardPayments;
    QList<LateCardApproval> _lateApprovals;
    std::optional<ShareCollection> _shares;
};
