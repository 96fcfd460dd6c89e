/*
 * Drives a checkout from the press on "Pay" to the placed order and supplies the texts the screen
 * shows meanwhile. pay() sends cash and link orders straight to placing, while a card payment
 * first goes to the terminal through the agent or, without one, to a question the operator
 * answers. An approved card payment is recorded before its order is placed, and it stays
 * remembered on the screen until placing succeeds. The busy flag spans the whole run and is
 * released by success, failure or a "no" to the manual question. The agent path is a coroutine
 * that can finish after the screen is gone.
 */
#include "checkout_model.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/task_runner.h"
#include "ui/theme.h"

#include <QDateTime>
#include <QVariantMap>

CheckoutModel::CheckoutModel(QObject *parent)
    : QObject(parent)
{}

void CheckoutModel::setCart(Cart *cart)
{
    if (_cart == cart)
        return;
    // The old connection goes first, otherwise a basket no longer shown would keep triggering
    // changed().
    disconnect(_cartConnection);
    _cart = cart;
    if (cart)
        _cartConnection = connect(cart, &Cart::changed, this, &CheckoutModel::changed);
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}

void CheckoutModel::setAgent(AgentClient *agent)
{
    if (_agent == agent)
        return;
    disconnect(_agentConnection);
    _agent = agent;
    if (agent)
        _agentConnection = connect(agent, &AgentClient::changed, this, &CheckoutModel::changed);
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}

void CheckoutModel::setCommands(AppState *commands)
{
    // Setting the same object again must stop here; a second connection would report each late
    // approval twice.
    if (_commands == commands)
        return;
    disconnect(_lateConnection);
    _commands = commands;
    if (commands)
        _lateConnection = connect(commands, &AppState::lateCardApproval, this, &CheckoutModel::_onLateApproval);
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}

void CheckoutModel::setMethod(int method)
{
    const auto value = static_cast<PayMethod>(method);
    // The range is checked on the plain int, so an unknown number from the screen never becomes
    // the method. After a card approval the method is fixed, because the order still to be placed
    // is a card order.
    if (method < 0 || method > static_cast<int>(PayMethod::link) || value == _method || cardApproved())
        return;
    _method = value;
    Q_EMIT changed();
}

bool CheckoutModel::canPay() const
{
    // The agent is not part of the condition: without it a card payment falls back to the manual
    // question.
    return _cart && _commands && !_cart->isEmpty();
}

double CheckoutModel::total() const
{
    return _cart ? _cart->total() : 0.0;
}

QString CheckoutModel::totalText() const
{
    return money(total());
}

QString CheckoutModel::dueText() const
{
    return money(due());
}

QString CheckoutModel::cashText() const
{
    return money(_cashGiven);
}

QString CheckoutModel::changeText() const
{
    // Follows the cash entered whatever the method is, whereas pay() uses changeDue(), which gives
    // 0 for anything but cash.
    return money(changeShown(_cashGiven, due()));
}

QVariantList CheckoutModel::lines() const
{
    QVariantList rows;
    if (!_cart)
        return rows;
    for (const CartLine &line : _cart->lines()) {
        QString name = line.selection.product.name;
        const QString size = line.sizeName();
        if (!size.isEmpty())
            name += QStringLiteral(" · ") + size;
        rows.append(QVariantMap{{QStringLiteral("qty"), QString::number(line.qty) + QStringLiteral("×  ")},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("amount"), money(line.priced.unitPrice * line.qty)}});
    }
    return rows;
}

bool CheckoutModel::agentConnected() const
{
    return _agent && _agent->state() == AgentState::connected;
}

QString CheckoutModel::agentLine() const
{
    return agentConnected() ? QStringLiteral("Card terminal via local agent")
                            : QStringLiteral("No local agent – confirm the payment manually");
}

QColor CheckoutModel::agentColor() const
{
    return agentConnected() ? Theme::green() : Theme::orange();
}

QString CheckoutModel::cardApprovedText() const
{
    if (!_approvedAmount)
        return QString();
    return Strings::t(QStringLiteral("Card payment approved")) + QStringLiteral(": ") +
           money(*_approvedAmount) + QStringLiteral(". ") +
           Strings::t(QStringLiteral("Pay places the order without charging the card again."));
}

QString CheckoutModel::waitingText() const
{
    if (_waitingId.isEmpty())
        return QString();
    return Strings::t(QStringLiteral("Waiting for the card terminal…")) + QLatin1Char(' ') + money(_waitingAmount);
}

void CheckoutModel::addCash(double amount)
{
    _cashGiven += amount;
    Q_EMIT changed();
}

void CheckoutModel::exact()
{
    // Replaces the cash entered so far, where addCash() adds to it.
    _cashGiven = due();
    Q_EMIT changed();
}

void CheckoutModel::divide(int parts)
{
    // Zero and negative counts are dropped, so the shares keep their last usable value.
    if (parts <= 0)
        return;
    _parts = parts;
    Q_EMIT changed();
}

void CheckoutModel::divideByText(const QString &text)
{
    if (const std::optional<int> parts = parseShares(text))
        divide(*parts);
}

void CheckoutModel::clearAmounts()
{
    _cashGiven = 0;
    _parts = 1;
    Q_EMIT changed();
}

void CheckoutModel::pay()
{
    // The busy flag keeps a second press from starting another charge or another order while one
    // is under way.
    if (_busy || !canPay())
        return;

    // An approval survives a failed placing, since _onFailed() does not clear it. Pressing "Pay"
    // again therefore ends up here and goes straight to the order, skipping the cash check and the
    // terminal.
    if (_approvedAmount) {
        // The card was charged already; only the order is missing.
        _busy = true;
        Q_EMIT changed();
        _place(true, paymentText(PayMethod::card), 0.0, _approvalEntry);
        return;
    }

    const PayMethod method = _method;
    const double total = _cart->total();
    const double due = amountDue(total, _parts);
    // Checked before the busy flag is set, so a refusal leaves the screen ready for more cash.
    if (isCashShort(method, _cashGiven, due)) {
        Q_EMIT failed(cashShortMessage(_cashGiven, due));
        return;
    }
    const double change = changeDue(method, _cashGiven, due);

    _busy = true;
    Q_EMIT changed();
    // Cash and link need no approval and are placed at once; cash counts as paid, a link does not.
    if (method != PayMethod::card) {
        _place(placesPaid(method), paymentText(method), change);
        return;
    }
    if (agentConnected()) {
        // The payment pays for the basket as it is now; what happens to the basket meanwhile does
        // not change the order its approval places.
        const QString id = QString::number(QDateTime::currentMSecsSinceEpoch());
        BasketSnapshot snapshot = _commands->snapshotBasket(true, paymentText(PayMethod::card));
        // The payment is held under the same id that the terminal request uses, and before that
        // request starts, so the basket copy is already registered when an answer arrives.
        _commands->holdCardPayment(id, due, snapshot);
        _waitingId = id;
        _waitingAmount = due;
        Q_EMIT changed();
        // The coroutine gets everything it needs as arguments, since this screen may be destroyed
        // while the terminal waits.
        _payByAgent(this, _agent, _commands, id, due, std::move(snapshot));
        return;
    }
    // The amount is kept until the question is answered, so what gets recorded is the total the
    // operator was asked about, even if the basket changes in between. The busy flag stays set
    // until then.
    _manual = total;
    Q_EMIT changed();
    Q_EMIT manualCardRequested(manualCardQuestion(total));
}

void CheckoutModel::answerManualCard(bool paid)
{
    // Only an open question can be answered. Resetting the amount below makes a repeated answer do
    // nothing, so one payment is not recorded twice.
    if (!_manual)
        return;
    const double amount = *_manual;
    _manual.reset();
    // Nothing was charged, so nothing is recorded and the screen only becomes usable again.
    if (!paid) {
        _busy = false;
        Q_EMIT changed();
        return;
    }
    // Journaled before anything else happens: the card machine has taken the money.
    const std::optional<qint64> approval =
        _commands ? _commands->recordCardApproval(amount, std::nullopt) : std::nullopt;
    // Remembered before placing starts: if placing fails, "Pay" can retry the order without
    // another charge.
    _onCardApproved(amount, approval);
    _place(true, paymentText(PayMethod::card), 0.0, approval);
}

// With an approval entry the order is placed from that entry, and the paid flag and text go
// unused; without one they describe the order to place. The change is only carried along to be
// reported with the order number.
void CheckoutModel::_place(bool paid, const QString &paymentText, double change, std::optional<qint64> approval)
{
    if (!_commands) {
        _onFailed(QStringLiteral("No session is open"));
        return;
    }
    runTask(
        this, approval ? _commands->placeApprovedOrder(*approval) : _commands->placeOrder(paid, paymentText),
        [this, change](const QString &number) { _onPlaced(number, change); },
        [this](const QString &message) { _onFailed(message); });
}

// The object pointers are QPointers that turn null when their object is destroyed, so each is
// tested again after a wait. The other arguments are taken by value, because references could
// dangle once the coroutine is suspended.
QCoro::Task<void> CheckoutModel::_payByAgent(QPointer<CheckoutModel> self, QPointer<AgentClient> agent,
                                             QPointer<AppState> commands, QString id, double due,
                                             BasketSnapshot snapshot)
{
    AgentClient::Json answer;
    try {
        // Throwing here sends a vanished agent down the same path as a payment request that fails.
        if (!agent)
            throw std::runtime_error("Agent not connected");
        answer = co_await agent->payByCard(id, due);
    } catch (const std::exception &error) {
        if (self) {
            self->_onTerminalAnswered();
            self->_onFailed(QString::fromUtf8(error.what()));
        }
        co_return;
    }
    if (self)
        self->_onTerminalAnswered();
    // A declined payment ends here with nothing recorded and no order; the operator gets the
    // reason if the screen is still open.
    if (!isCardApproved(answer)) {
        if (self)
            self->_onFailed(cardDeclineMessage(answer));
        co_return;
    }
    // Journaled at once, also when the screen was left while the card terminal waited.
    std::optional<qint64> approval;
    // Goes through the session object instead of the screen, so a closed screen does not prevent
    // the record. The basket copy taken when the payment started is handed over with it.
    if (commands)
        approval = commands->recordCardApproval(due, answer, std::move(snapshot));
    if (self)
        self->_onCardApproved(due, approval);
    // The card was charged: the order is placed even when the screen has closed meanwhile.
    co_await _placeOrder(self, commands, true, paymentText(PayMethod::card), 0.0, approval);
}

QCoro::Task<void> CheckoutModel::_placeOrder(QPointer<CheckoutModel> self, QPointer<AppState> commands,
                                             bool paid, QString paymentText, double change,
                                             std::optional<qint64> approval)
{
    QString number;
    try {
        // The exception joins the failures of the two calls below, so a closed session is reported
        // like any other failed placing.
        if (!commands)
            throw std::runtime_error("No session is open");
        if (approval)
            number = co_await commands->placeApprovedOrder(*approval);
        else
            number = co_await commands->placeOrder(paid, paymentText);
    } catch (const std::exception &error) {
        const QString message = QString::fromUtf8(error.what());
        // With the screen gone nobody listens to failed(), so the message is reported through the
        // task runner instead of being lost.
        if (self)
            self->_onFailed(message);
        else
            TaskRunnerDetail::reportOrphanFailure(message);
        co_return;
    }
    if (self)
        self->_onPlaced(number, change);
}

// The amount alone marks the card as charged; the entry may be empty when there was no session to
// record in. pay() then still skips the terminal and places an ordinary paid card order.
void CheckoutModel::_onCardApproved(double amount, std::optional<qint64> approval)
{
    _approvedAmount = amount;
    _approvalEntry = approval;
    Q_EMIT changed();
}

void CheckoutModel::cancelPayment()
{
    // Without a waiting id there is no terminal payment to cancel, for example while the manual
    // question is open. The id is not cleared here but by _onTerminalAnswered(), once the payment
    // has ended.
    if (_waitingId.isEmpty() || !_agent)
        return;
    // The wait ends through the payment's own outcome ("Payment cancelled").
    _agent->cancelPayment(_waitingId);
}

// Ends the waiting display for approvals, refusals and errors alike. The busy flag stays set,
// since an approved payment still has its order to place.
void CheckoutModel::_onTerminalAnswered()
{
    _waitingId.clear();
    _waitingAmount = 0;
    Q_EMIT changed();
}

void CheckoutModel::_onLateApproval(qint64 entryId, double amount)
{
    QString message = Strings::t(QStringLiteral("The card terminal approved a cancelled payment")) +
                      QStringLiteral(": ") + money(amount) + QStringLiteral(". ");
    // An entry id of 0 or less means there is no record to place an order from, so a refund is the
    // only advice. placeLateApproval() and refundLateApproval() ignore such ids as well.
    message += entryId > 0
                   ? Strings::t(QStringLiteral("Place the order it was taken for, or refund it on the card machine."))
                   : Strings::t(QStringLiteral("It could not be recorded. Refund it on the card machine."));
    Q_EMIT lateApproval(entryId, message);
}

void CheckoutModel::placeLateApproval(qint64 entryId)
{
    // One taken payment at a time on this screen; the other stays journaled as approved.
    if (_busy || cardApproved() || entryId <= 0 || !_commands)
        return;
    // From here it is this screen's taken payment: should placing fail, "Pay" places it again.
    const std::optional<JournalEntry> entry = _commands->journal().entry(entryId);
    _busy = true;
    // A missing entry or amount shows as 0.00, yet still counts as an approval here because the
    // optional is set. Placing goes by the entry id, not by this amount.
    _onCardApproved(entry ? entry->payment.approvedAmount.value_or(0.0) : 0.0, entryId);
    _place(true, paymentText(PayMethod::card), 0.0, entryId);
}

void CheckoutModel::refundLateApproval(qint64 entryId)
{
    // Kept in the journal as given up, for the record of what was refunded.
    if (entryId > 0 && _commands)
        _commands->discardEntry(entryId);
}

void CheckoutModel::_onPlaced(const QString &number, double change)
{
    // The approval is used up with its order and must be cleared, or the next "Pay" would place an
    // order without taking any payment.
    _approvedAmount.reset();
    _approvalEntry.reset();
    _busy = false;
    Q_EMIT changed();
    Q_EMIT placed(number, change, money(change), JournalEntry::isLocalReference(number));
}

void CheckoutModel::_onFailed(const QString &message)
{
    // The remembered approval is deliberately left in place, so a charged card is not charged
    // again on the next try. The flag is released before failed() goes out, which lets a listener
    // start over at once.
    _busy = false;
    Q_EMIT changed();
    Q_EMIT failed(message);
}
