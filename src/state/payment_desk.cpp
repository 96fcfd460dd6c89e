#include "payment_desk.h"

#include "logging/log_categories.h"

namespace {

QString cardText()
{
    return QStringLiteral("Card");
}

} // namespace

double ShareCollection::collectedTotal() const
{
    qint64 pennies = 0;
    for (const PaymentShare &share : collected)
        pennies += qRound64(share.amount * 100.0);
    return static_cast<double>(pennies) / 100.0;
}

OrderDraft ShareCollection::draft() const
{
    OrderDraft order = snapshot.draft;
    QStringList texts;
    for (const PaymentShare &share : collected)
        texts.append(share.method);
    order.paid = true;
    order.paymentMethod = joinedPaymentText(texts);
    order.shares = collected;
    return order;
}

PaymentDesk::PaymentDesk(OrderOutbox &outbox, Cart &cart, AgentClient &agent, QObject *parent)
    : QObject(parent)
    , _outbox(outbox)
    , _cart(cart)
{
    connect(&agent, &AgentClient::latePaymentAnswer, this, &PaymentDesk::_onLatePaymentAnswer);
    // The basket of a payment is kept until no answer can come for it any more.
    connect(&agent, &AgentClient::paymentClosed, this, [this](const QString &id) {
        _heldCardPayments.removeIf([&id](const HeldCardPayment &payment) { return payment.id == id; });
    });
    // Followed as the journal changes, so that reading the collection (which the checkout does on
    // every redraw) never has to ask the journal.
    connect(&_outbox.journal(), &OrderJournal::entryChanged, this, &PaymentDesk::_onEntryChanged);
}

BasketSnapshot PaymentDesk::snapshotBasket(bool paid, const QString &paymentMethod) const
{
    return BasketSnapshot{_cart.toDraft(paid, paymentMethod), _cart.lines()};
}

std::optional<qint64> PaymentDesk::recordCardApproval(double amount,
                                                      std::optional<nlohmann::ordered_json> terminalAnswer,
                                                      std::optional<BasketSnapshot> snapshot)
{
    if (!snapshot)
        snapshot = snapshotBasket(true, cardText());
    return _outbox.recordPayment(*snapshot, JournalPayment{cardText(), true, amount, std::move(terminalAnswer)});
}

void PaymentDesk::holdCardPayment(const QString &id, double amount, BasketSnapshot snapshot, int share)
{
    _heldCardPayments.append(HeldCardPayment{id, amount, std::move(snapshot), share});
    while (_heldCardPayments.size() > maxHeldCardPayments) {
        qCWarning(lcState).noquote() << "The basket of card payment" << _heldCardPayments.constFirst().id
                                     << "is no longer kept: too many payments are still open";
        _heldCardPayments.removeFirst();
    }
}

void PaymentDesk::_onLatePaymentAnswer(const QString &id, const nlohmann::ordered_json &message)
{
    const auto held = std::find_if(_heldCardPayments.begin(), _heldCardPayments.end(),
                                   [&id](const HeldCardPayment &payment) { return payment.id == id; });
    // A decline or a cancel's acknowledgement settles nothing: the terminal may still approve it, and
    // that approval needs the basket it was taken for.
    if (!AgentClient::isApproved(message)) {
        qCInfo(lcState).noquote() << "Card payment" << id
                                  << "answered without an approval after its wait ended;"
                                  << (held == _heldCardPayments.end() ? "its basket is not known"
                                                                      : "its basket is kept");
        return;
    }
    if (held == _heldCardPayments.end()) {
        qCCritical(lcState).noquote() << "The card terminal approved payment" << id
                                      << "after its wait ended, and its basket is not known";
        return;
    }
    const HeldCardPayment payment = *held;
    _heldCardPayments.erase(held);
    // A share of the bill still waiting to be collected simply is collected: nothing to decide.
    if (payment.share >= 0 && _shares && _shares->next == payment.share) {
        collectShare(PaymentShare{cardText(), payment.amount}, message);
        qCWarning(lcState).noquote() << "Share" << payment.share + 1 << "of a divided bill approved after its wait ended";
        return;
    }
    // Money was taken: journaled before anyone decides anything, so it cannot be lost.
    const std::optional<qint64> entry = recordCardApproval(payment.amount, message, payment.snapshot);
    if (!entry)
        qCCritical(lcState).noquote() << "A late card approval of" << payment.amount
                                      << "could not be journaled:" << _outbox.journal().problem();
    _lateApprovals.append(LateCardApproval{entry.value_or(0), payment.amount});
    Q_EMIT lateCardApproval(entry.value_or(0), payment.amount);
    Q_EMIT lateApprovalsChanged();
}

void PaymentDesk::_onEntryChanged(qint64 entryId, EntryState state)
{
    // A divided bill whose order was placed or given up in the order queue meanwhile has nothing
    // left to collect.
    if (!_shares || _shares->entry != entryId || (state != EntryState::placed && state != EntryState::discarded))
        return;
    _shares.reset();
    Q_EMIT sharesChanged();
}

const ShareCollection &PaymentDesk::startShares(QList<double> amounts)
{
    _shares = ShareCollection{snapshotBasket(true, QString()), std::move(amounts), {}, 0, std::nullopt};
    _passZeroShares();
    Q_EMIT sharesChanged();
    return *_shares;
}

bool PaymentDesk::dropShares()
{
    if (!_shares)
        return true;
    if (!_shares->collected.isEmpty())
        return false;
    _shares.reset();
    Q_EMIT sharesChanged();
    return true;
}

void PaymentDesk::_passZeroShares()
{
    // A share of £0.00 is nobody's to pay, and never goes to the card terminal.
    while (_shares->next < _shares->amounts.size() && qRound64(_shares->amounts.at(_shares->next) * 100.0) == 0)
        ++_shares->next;
}

bool PaymentDesk::collectShare(PaymentShare share, std::optional<nlohmann::ordered_json> terminalAnswer)
{
    if (!_shares || _shares->complete())
        return false;
    _shares->collected.append(std::move(share));
    ++_shares->next;
    _passZeroShares();
    const OrderDraft draft = _shares->draft();
    const JournalPayment payment{draft.paymentMethod, true, _shares->collectedTotal(), std::move(terminalAnswer)};
    bool recorded = false;
    if (_shares->entry) {
        recorded = _outbox.updatePayment(*_shares->entry, draft, payment);
    } else if (const std::optional<qint64> id =
                   _outbox.recordPayment(BasketSnapshot{draft, _shares->snapshot.lines}, payment)) {
        _shares->entry = id;
        recorded = true;
    }
    if (!recorded)
        qCCritical(lcState).noquote() << "A collected share of" << _shares->collected.constLast().amount
                                      << "could not be journaled:" << _outbox.journal().problem();
    Q_EMIT sharesChanged();
    return recorded;
}

QCoro::Task<QString> PaymentDesk::placeShares()
{
    if (!_shares || !_shares->complete())
        throw std::logic_error("Not every share is settled");
    QString number;
    if (_shares->entry) {
        number = co_await _outbox.placeApprovedOrder(*_shares->entry);
    } else {
        // Nothing could be journaled: the basket, which the checkout keeps unchanged meanwhile, is
        // placed with what was collected.
        const OrderDraft draft = _shares->draft();
        number = co_await _outbox.placeOrder(true, draft.paymentMethod);
    }
    _shares.reset();
    Q_EMIT sharesChanged();
    co_return number;
}

void PaymentDesk::endSession()
{
    // Those journaled stay approved in the journal they were written to; the queue and its prompt at
    // sign-in take them over there. One the journal could not take is tied to no journal: it stays
    // on the list, to be put to the operator in the next session.
    const qsizetype before = _lateApprovals.size();
    _lateApprovals.removeIf([](const LateCardApproval &late) { return late.entryId > 0; });
    if (_lateApprovals.size() != before)
        Q_EMIT lateApprovalsChanged();
    _shares.reset();
}

void PaymentDesk::_forgetLateApproval(qint64 entryId)
{
    const auto found = std::find_if(_lateApprovals.begin(), _lateApprovals.end(),
                                    [entryId](const LateCardApproval &late) { return late.entryId == entryId; });
    if (found == _lateApprovals.end())
        return;
    _lateApprovals.erase(found);
    Q_EMIT lateApprovalsChanged();
}

QCoro::Task<QString> PaymentDesk::placeLateApproval(qint64 entryId)
{
    // Decided: whatever placing brings, the entry is the order queue's from here (a refusal stays
    // there to be sent again), so it is not put to the operator a second time.
    _forgetLateApproval(entryId);
    co_return co_await _outbox.placeApprovedOrder(entryId);
}

void PaymentDesk::refundLateApproval(qint64 entryId)
{
    _forgetLateApproval(entryId);
    if (entryId > 0 && !_outbox.discardEntry(entryId))
        qCWarning(lcState).noquote() << "A late card approval to be refunded is no longer open:" << entryId;
}
