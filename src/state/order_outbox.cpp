#include "order_outbox.h"

#include "data/pos_repository.h"
#include "logging/log_categories.h"
#include "state/back_office_failure.h"
#include "state/session_keeper.h"
#include "state/ticket_printer.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

// Texts are built outside the coroutines: GCC 12 mis-compiles QStringLiteral in a coroutine body.
std::runtime_error notInJournal()
{
    return std::runtime_error("The order is not in the journal.");
}

std::runtime_error discardedOrder()
{
    return std::runtime_error("The order was discarded.");
}

std::runtime_error terminalClosed()
{
    return std::runtime_error("The terminal closed before the answer came.");
}

std::runtime_error alreadySending()
{
    return std::runtime_error("The order is being sent.");
}

std::logic_error noSession()
{
    return std::logic_error("No session is open");
}

// A divided bill goes out once, when every share is settled. One left partly collected (the
// terminal stopped, or it is still being collected at the checkout) would reach the kitchen and the
// back office as paid in full; the shares taken stay in the journal for a refund.
void requireEveryShare(const OrderDraft &draft)
{
    if (draft.shares.isEmpty())
        return;
    qint64 collected = 0;
    for (const PaymentShare &share : draft.shares)
        collected += qRound64(share.amount * 100.0);
    const qint64 total = qRound64(draft.total * 100.0);
    if (collected < total)
        throw std::runtime_error(QStringLiteral("Only %1 of %2 of this divided bill was collected. Finish it at the "
                                                "checkout, or discard it and refund the shares on the card machine.")
                                     .arg(QString::number(double(collected) / 100.0, 'f', 2),
                                          QString::number(double(total) / 100.0, 'f', 2))
                                     .toStdString());
}

void logDelivery(const JournalEntry &entry, EntryState state, const QString &number, const std::exception_ptr &failure)
{
    const QString payment = entry.payment.paid ? QStringLiteral("paid by %1").arg(entry.payment.method)
                                               : QStringLiteral("unpaid");
    if (state == EntryState::placed)
        qCInfo(lcState).noquote() << "Order" << number << "placed (journal" << entry.reference() + QLatin1String("):")
                                  << entry.draft.lines.size() << "lines, total" << entry.draft.total << payment;
    else
        qCWarning(lcState).noquote() << "Order" << entry.reference() << "is" << valueName(state) << "-"
                                     << BackOfficeFailure::text(failure);
}

} // namespace

UncertainOrderError::UncertainOrderError(QString reference, QString cause)
    : _message(QStringLiteral("The server did not confirm order %1 (%2). It is kept in the queue: check whether it "
                              "arrived before sending it again.")
                   .arg(reference, cause))
    , _what(_message.toUtf8())
{}

OrderOutbox::OrderOutbox(SessionKeeper &session, AppConfig &config, Cart &cart, TicketPrinter &printer,
                         QObject *parent)
    : QObject(parent)
    , _session(session)
    , _cart(cart)
    , _printer(printer)
    , _journals(config)
    , _journal(&_journals.journal())
{
    connect(&_journals, &SessionJournal::noticesChanged, this, &OrderOutbox::journalNoticesChanged);
    _resendTimer.setInterval(defaultResendInterval);
    connect(&_resendTimer, &QTimer::timeout, this, &OrderOutbox::requestResend);
}

OrderOutbox::~OrderOutbox() = default;

void OrderOutbox::setResendInterval(std::chrono::milliseconds interval)
{
    _resendTimer.setInterval(interval);
}

void OrderOutbox::open(SessionMode mode)
{
    ++_journalSerial;
    _basketOf.clear();
    _journals.open(mode);
}

void OrderOutbox::close()
{
    ++_journalSerial;
    _basketOf.clear();
    _resendTimer.stop();
    _journals.close();
}

OrderBodies OrderOutbox::_bodiesFor(const OrderDraft &draft) const
{
    const std::shared_ptr<PosRepository> &repository = _session.repository();
    return repository ? repository->orderBodies(draft, _journal->now()) : OrderBodies();
}

QCoro::Task<QString> OrderOutbox::placeOrder(bool paid, QString paymentMethod)
{
    const std::shared_ptr<PosRepository> repository = _session.repository();
    if (!repository)
        throw noSession();
    const OrderDraft draft = _cart.toDraft(paid, paymentMethod);
    const QList<CartLine> submitted = _cart.lines();

    // Orders already waiting go first: a new one queues behind them, so the server gets them in
    // the order they were taken.
    const bool behindOthers = _journal->queuedCount() > 0;
    const OrderBodies bodies = repository->orderBodies(draft, _journal->now());
    JournalPayment payment;
    payment.method = paymentMethod;
    payment.paid = paid;
    // Journaled as on its way at once: one durable commit before it leaves, not two. Should the
    // terminal stop before it left, the order is found uncertain, never lost.
    const std::optional<qint64> id = _journal->add(behindOthers ? EntryState::queued : EntryState::sending, draft,
                                                   bodies.primary, bodies.fallback, payment);
    if (!id) {
        // Nothing to keep it in: sent as it is, and a failure is the operator's to retry.
        const QString number = co_await repository->sendOrder(draft, bodies);
        _printer.print(number, draft, _journal->now());
        _cart.clearSubmitted(submitted);
        co_await _session.refreshOrders();
        co_return number;
    }
    _basketOf.insert(*id, submitted);
    if (behindOthers) {
        const QString reference = _queueLocally(*_journal->entry(*id));
        requestResend();
        co_return reference;
    }
    co_return co_await _placeEntry(*id, repository, true);
}

std::optional<qint64> OrderOutbox::recordPayment(const BasketSnapshot &basket, JournalPayment payment)
{
    const OrderBodies bodies = _bodiesFor(basket.draft);
    const std::optional<qint64> id =
        _journal->add(EntryState::approved, basket.draft, bodies.primary, bodies.fallback, std::move(payment));
    if (id)
        _basketOf.insert(*id, basket.lines);
    return id;
}

bool OrderOutbox::updatePayment(qint64 entryId, const OrderDraft &draft, JournalPayment payment)
{
    const OrderBodies bodies = _bodiesFor(draft);
    return _journal->updatePayment(entryId, draft, bodies.primary, bodies.fallback, std::move(payment));
}

QCoro::Task<QString> OrderOutbox::placeApprovedOrder(qint64 entryId)
{
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry)
        throw notInJournal();
    switch (entry->state) {
    case EntryState::placed:
        co_return entry->number;
    case EntryState::queued:
    case EntryState::sending:
        // On its way already.
        co_return entry->reference();
    case EntryState::uncertain:
        throw UncertainOrderError(entry->reference(), entry->error);
    case EntryState::discarded:
        throw discardedOrder();
    case EntryState::approved:
    case EntryState::rejected:
        break;
    }
    requireEveryShare(entry->draft);
    // Like any new order, it does not overtake orders that wait already.
    if (entry->state == EntryState::approved && _journal->queuedCount() > 0 &&
        _journal->setState(entryId, EntryState::queued)) {
        const QString reference = _queueLocally(*_journal->entry(entryId));
        requestResend();
        co_return reference;
    }
    co_return co_await sendAgain(entryId);
}

QCoro::Task<QString> OrderOutbox::sendAgain(qint64 entryId)
{
    const std::shared_ptr<PosRepository> repository = _session.repository();
    if (!repository)
        throw noSession();
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry)
        throw notInJournal();
    if (entry->state == EntryState::placed)
        co_return entry->number;
    if (entry->state == EntryState::discarded)
        throw discardedOrder();
    if (entry->state == EntryState::sending)
        throw alreadySending();
    co_return co_await _placeEntry(entryId, repository, false);
}

bool OrderOutbox::confirmPlaced(qint64 entryId, QString number)
{
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    // Only an order that may have reached the server can be there.
    if (!entry || (entry->state != EntryState::uncertain && entry->state != EntryState::rejected &&
                   entry->state != EntryState::queued))
        return false;
    if (!_journal->markPlaced(entryId, number.trimmed()))
        return false;
    // This terminal never printed it: the kitchen has not seen it.
    _printOnce(*entry, number.trimmed());
    _takeOutOfBasket(entryId);
    return true;
}

bool OrderOutbox::discardEntry(qint64 entryId)
{
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry || entry->state == EntryState::sending || entry->state == EntryState::placed ||
        entry->state == EntryState::discarded)
        return false;
    _basketOf.remove(entryId);
    return _journal->setState(entryId, EntryState::discarded, entry->error);
}

bool OrderOutbox::discardOtherEntry(const QString &fileName, qint64 entryId)
{
    return _journals.otherJournals().discard(fileName, entryId);
}

bool OrderOutbox::printOtherEntry(const QString &fileName, qint64 entryId)
{
    const QList<KeptJournalEntry> &kept = _journals.otherJournals().entries();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptJournalEntry &other) {
        return other.fileName == fileName && other.entry.id == entryId;
    });
    if (found == kept.end())
        return false;
    return _printer.print(found->entry.reference(), found->entry.draft, found->entry.createdAt);
}

QCoro::Task<OrderOutbox::Delivery> OrderOutbox::_deliver(qint64 entryId, std::shared_ptr<PosRepository> repository,
                                                         bool claimed)
{
    Delivery delivery;
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry || (entry->state == EntryState::sending) != claimed) {
        delivery.state = entry ? EntryState::sending : EntryState::rejected;
        delivery.failure = std::make_exception_ptr(entry ? alreadySending() : notInJournal());
        co_return delivery;
    }
    const quint64 journal = _journalSerial;
    // Nothing leaves before the journal says it is on its way: after a crash it is then known that
    // the server may have it.
    if (!claimed && !_journal->startSending(entryId)) {
        delivery.state = entry->state;
        delivery.failure = std::make_exception_ptr(std::runtime_error(_journal->problem().toStdString()));
        co_return delivery;
    }
    // Named, not a braced temporary: GCC 12 destroys aggregate temporaries of a co_await twice.
    OrderBodies bodies;
    bodies.primary = entry->body;
    bodies.fallback = entry->fallbackBody;
    const QPointer<OrderOutbox> alive(this);
    try {
        delivery.number = co_await repository->sendOrder(entry->draft, std::move(bodies));
        delivery.state = EntryState::placed;
    } catch (...) {
        delivery.failure = std::current_exception();
        delivery.state = BackOfficeFailure::entryStateAfter(delivery.failure);
    }
    // Closed meanwhile: the journal still says it was on its way, so the next start finds it
    // unconfirmed and the operator checks it, as after a crash.
    if (!alive || journal != _journalSerial)
        co_return delivery;
    _session.noteServerOutcome(delivery.failure);
    if (delivery.state == EntryState::placed)
        _journal->markPlaced(entryId, delivery.number);
    else
        _journal->setState(entryId, delivery.state, BackOfficeFailure::text(delivery.failure));
    logDelivery(*entry, delivery.state, delivery.number, delivery.failure);
    co_return delivery;
}

QCoro::Task<QString> OrderOutbox::_placeEntry(qint64 entryId, std::shared_ptr<PosRepository> repository, bool claimed)
{
    const quint64 journal = _journalSerial;
    const QPointer<OrderOutbox> alive(this);
    const Delivery delivery = co_await _deliver(entryId, repository, claimed);
    if (!alive)
        throw terminalClosed();
    if (journal != _journalSerial) {
        // The session ended meanwhile; the operator still learns how it went.
        if (delivery.failure)
            std::rethrow_exception(delivery.failure);
        co_return delivery.number;
    }
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (entry && delivery.state == EntryState::placed) {
        _printOnce(*entry, delivery.number);
        _takeOutOfBasket(entryId);
        co_await _session.refreshOrders();
        co_return delivery.number;
    }
    if (entry && delivery.state == EntryState::queued)
        co_return _queueLocally(*entry);
    if (entry && delivery.state == EntryState::uncertain) {
        // The journal holds it now; left in the basket it would be ordered twice.
        _takeOutOfBasket(entryId);
        throw UncertainOrderError(entry->reference(), BackOfficeFailure::text(delivery.failure));
    }
    std::rethrow_exception(delivery.failure);
}

void OrderOutbox::_printOnce(const JournalEntry &entry, const QString &number)
{
    if (!entry.printed && _printer.print(number, entry.draft, entry.createdAt))
        _journal->markPrinted(entry.id);
}

void OrderOutbox::_takeOutOfBasket(qint64 entryId)
{
    if (const auto lines = _basketOf.find(entryId); lines != _basketOf.end()) {
        _cart.clearSubmitted(*lines);
        _basketOf.erase(lines);
    }
}

QString OrderOutbox::_queueLocally(const JournalEntry &entry)
{
    const QString reference = entry.reference();
    _printOnce(entry, reference);
    _takeOutOfBasket(entry.id);
    _updateResendTimer();
    Q_EMIT orderQueued(reference);
    return reference;
}

bool OrderOutbox::_canSend() const
{
    return _session.mode() == SessionMode::haldor && _session.repository();
}

void OrderOutbox::requestResend()
{
    if (_resending) {
        _resendRequested = true;
        return;
    }
    if (_session.sendingHeld() || !_canSend() || _journal->waitingCount() == 0) {
        _updateResendTimer();
        return;
    }
    // Runs on by itself; it never throws.
    resendQueued();
}

void OrderOutbox::_updateResendTimer()
{
    if (_session.mode() == SessionMode::haldor && _journal->waitingCount() > 0) {
        if (!_resendTimer.isActive())
            _resendTimer.start();
    } else {
        _resendTimer.stop();
    }
}

QCoro::Task<void> OrderOutbox::resendQueued()
{
    if (_resending) {
        // The round under way goes on with whatever waits; this ends with it.
        _resendRequested = true;
        co_await qCoro(this, &OrderOutbox::resendFinished);
        co_return;
    }
    if (!_canSend())
        co_return;
    const std::shared_ptr<PosRepository> repository = _session.repository();
    const quint64 journal = _journalSerial;
    // Nobody waits for this round: it must stop by itself when the terminal closes under it.
    const QPointer<OrderOutbox> alive(this);
    _resending = true;
    bool anyPlaced = false;
    do {
        _resendRequested = false;
        while (journal == _journalSerial && !_session.sendingHeld()) {
            const std::optional<JournalEntry> next = _journal->nextQueued();
            if (!next)
                break;
            const Delivery delivery = co_await _deliver(next->id, repository, false);
            if (!alive)
                co_return;
            if (journal != _journalSerial)
                break;
            if (delivery.state == EntryState::placed) {
                anyPlaced = true;
                // Its kitchen ticket went out when it was queued, unless the agent was away then.
                _printOnce(*next, delivery.number);
                continue;
            }
            // One the server refuses does not hold up the others; anything else means the server
            // cannot be relied on yet, and the rest wait for the next sign of it.
            if (delivery.state != EntryState::rejected)
                break;
        }
    } while (_resendRequested && journal == _journalSerial);
    _resending = false;
    if (journal == _journalSerial) {
        _updateResendTimer();
        if (anyPlaced)
            co_await _session.refreshOrders();
        if (!alive)
            co_return;
    }
    Q_EMIT resendFinished();
}
