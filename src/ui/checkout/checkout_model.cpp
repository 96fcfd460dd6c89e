/*
 * Runs the payment on the checkout screen: it derives the figures QML shows from the basket or a
 * divided bill's snapshot, and carries "Pay" through to a placed order. pay() first finishes a
 * payment already taken, then settles what is charged, checks the cash and hands over to cash or
 * link, the agent's terminal, or a question to the operator. Those paths meet again in
 * _afterShare() for one share, or in _place() and _placeOrder() for a whole bill, and end in
 * _onPlaced() or _onFailed(). _busy bars a second payment from the first step until one of these
 * outcomes, and _notify() tells QML which figures to read again.
 */
#include "checkout_model.h"

#include "common/property.h"

#include "ui/sales/sales_logic.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/task_runner.h"
#include "ui/theme.h"

#include <QDateTime>
#include <QVariantMap>

// QML's names for the methods stand for the payment rules' own, value for value.
static_assert(static_cast<int>(CheckoutModel::Method::Cash) == static_cast<int>(PayMethod::cash) &&
              static_cast<int>(CheckoutModel::Method::Card) == static_cast<int>(PayMethod::card) &&
              static_cast<int>(CheckoutModel::Method::Link) == static_cast<int>(PayMethod::link));

CheckoutModel::CheckoutModel(QObject *parent)
    : QObject(parent)
{}

// The mask is widened before anything is emitted, and the tests run from lines to bill to cash, so
// one pass is enough. LinesChange (4) gains BillChange (8), which gains CashChange (2) and
// ProgressChange (32): 46 in all. Each signal goes out at most once a call.
void CheckoutModel::_notify(int changes)
{
    if (changes & LinesChange)
        changes |= BillChange;
    if (changes & BillChange)
        changes |= CashChange | ProgressChange;
    if (changes & MethodChange)
        Q_EMIT methodChanged();
    if (changes & LinesChange)
        Q_EMIT linesChanged();
    if (changes & BillChange)
        Q_EMIT billChanged();
    if (changes & CashChange)
        Q_EMIT cashChanged();
    if (changes & AgentChange)
        Q_EMIT agentChanged();
    if (changes & ProgressChange)
        Q_EMIT progressChanged();
}

void CheckoutModel::setCart(Cart *cart)
{
    if (!assignFollowed(_cart, cart, _cartConnection, &Cart::changed, this, [this] { _notify(LinesChange); }))
        return;
    Q_EMIT dependenciesChanged();
    _notify(EveryChange);
}

void CheckoutModel::setAgent(AgentClient *agent)
{
    if (!assignFollowed(_agent, agent, _agentConnection, &AgentClient::changed, this,
                        [this] { _notify(AgentChange); }))
        return;
    Q_EMIT dependenciesChanged();
    _notify(EveryChange);
}

// Two signals are followed here, so the connections are kept and cut by hand. Both are cut before
// the pointer changes; otherwise the former session could still trigger a refresh or a retry in
// this model. A null session leaves split() empty and canPay() false.
void CheckoutModel::setCommands(AppState *commands)
{
    if (_commands == commands)
        return;
    disconnect(_sharesConnection);
    disconnect(_renewalConnection);
    _commands = commands;
    if (commands) {
        _sharesConnection = connect(commands, &AppState::sharesChanged, this, [this] { _notify(LinesChange); });
        _renewalConnection = connect(commands, &AppState::sessionRenewed, this, &CheckoutModel::_retryAfterRenewal);
    }
    Q_EMIT dependenciesChanged();
    _notify(EveryChange);
}

void CheckoutModel::setMethod(Method method)
{
    // The range is checked on the number, as an enum class can hold a value that none of its names
    // has. An approved card payment blocks the change too, since the order still to be placed is
    // paid by card.
    const int index = static_cast<int>(method);
    const auto value = static_cast<PayMethod>(index);
    if (index < 0 || index > static_cast<int>(PayMethod::link) || value == _method || cardApproved())
        return;
    _method = value;
    _notify(MethodChange);
}

// An empty basket can still be paid for while a divided bill is open, because that bill is charged
// from its snapshot.
bool CheckoutModel::canPay() const
{
    return _cart && _commands && (!_cart->isEmpty() || split());
}

int CheckoutModel::parts() const
{
    const ShareCollection *shares = split();
    return shares ? static_cast<int>(shares->amounts.size()) : _parts;
}

double CheckoutModel::total() const
{
    // A divided bill is the basket as it stood when its first share was asked for.
    if (const ShareCollection *shares = split())
        return shares->snapshot.draft.total;
    return _cart ? _cart->total() : 0.0;
}

// There are three cases: the share now due, the first share of a division not yet started, or the
// amount for an undivided or fully collected bill. A complete collection must not reach the first
// case, because it has no next share to look up.
double CheckoutModel::due() const
{
    const ShareCollection *shares = split();
    if (shares && !shares->complete())
        return shares->amounts.at(shares->next);
    // What the first share will be asked for: whole pennies, as every share is collected.
    if (!shares && _parts > 1)
        return shareAmounts(total(), _parts).constFirst();
    return amountDue(total(), parts());
}

// The stored index counts from 0 and the text from 1: with next at 1 and three amounts it reads
// "Share 2 of 3".
QString CheckoutModel::shareText() const
{
    const ShareCollection *shares = split();
    if (!shares || shares->complete())
        return QString();
    return Strings::t(QStringLiteral("Share %1 of %2"))
        .arg(shares->next + 1)
        .arg(shares->amounts.size());
}

// Labels keep the share's place in the whole division, although £0.00 shares are not among the
// collected ones. With amounts 10, 0 and 5, numbers holds 1 and 3, so the second collected share
// is labelled "Share 3".
QVariantList CheckoutModel::collectedShares() const
{
    QVariantList rows;
    const ShareCollection *shares = split();
    if (!shares)
        return rows;
    // The collected ones are the shares that are not £0.00, in order.
    QList<int> numbers;
    for (int index = 0; index < shares->amounts.size(); ++index) {
        // Compared in whole pennies, so a remainder such as 0.004 counts as nothing.
        if (qRound64(shares->amounts.at(index) * 100.0) != 0)
            numbers.append(index + 1);
    }
    for (int i = 0; i < shares->collected.size(); ++i) {
        const PaymentShare &share = shares->collected.at(i);
        rows.append(QVariantMap{
            {QStringLiteral("label"), Strings::t(QStringLiteral("Share %1")).arg(numbers.value(i, i + 1)) +
                                          QStringLiteral(" · ") + Strings::t(share.method)},
            {QStringLiteral("amount"), money(share.amount)}});
    }
    return rows;
}

bool CheckoutModel::sharesLocked() const
{
    const ShareCollection *shares = split();
    return shares && !shares->collected.isEmpty();
}

bool CheckoutModel::canSplitByItem() const
{
    // While the card terminal has a share, dropping its collection would leave an approval with no
    // share to record it against.
    return _cart && _commands && !_cart->isEmpty() && !_busy && !sharesLocked() && !cardApproved();
}

// The parameter hides the method split() here. The amounts are read before the old collection is
// dropped, so an incomplete split leaves the earlier division as it was.
bool CheckoutModel::startSplitByItem(ItemSplitModel *split)
{
    if (!split || !canSplitByItem())
        return false;
    const std::optional<QList<double>> amounts = split->shareAmounts();
    if (!amounts)
        return false;
    // The split replaces any division made before: none of its shares was taken.
    if (!_commands->dropShares())
        return false;
    // The equal division is reset as well: parts() and due() go back to _parts once no collection
    // is open.
    _parts = 1;
    _cashGiven = 0;
    _commands->startShares(*amounts);
    _notify(LinesChange);
    return true;
}

bool CheckoutModel::leavingKeepsShares() const
{
    return sharesLocked();
}

QString CheckoutModel::sharesLeaveText() const
{
    const ShareCollection *shares = split();
    if (!shares)
        return QString();
    return Strings::t(QStringLiteral("%1 of %2 shares are collected (%3). They are kept: the checkout carries on "
                                     "with the next share when it is opened again."))
        .arg(shares->collected.size())
        .arg(shares->amounts.size())
        .arg(amountInText(shares->collectedTotal()));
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
    return money(changeShown(_cashGiven, due()));
}

// While a bill is divided the rows come from the same snapshot as total(), so items added to the
// basket later do not appear beside a total that leaves them out.
QVariantList CheckoutModel::lines() const
{
    QVariantList rows;
    if (!_cart)
        return rows;
    const ShareCollection *shares = split();
    for (const CartLine &line : shares ? shares->snapshot.lines : _cart->lines())
        rows.append(checkoutLineRow(line));
    return rows;
}

QVariantList CheckoutModel::sumRowList() const
{
    // The leading colons reach the free function; without them the name would find this method,
    // which takes no basket.
    return _cart ? ::sumRowList(*_cart) : QVariantList();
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
    return Strings::t(QStringLiteral("Waiting for the card terminal…")) + QLatin1Char(' ') + amountInText(_waitingAmount);
}

void CheckoutModel::addCash(double amount)
{
    _cashGiven += amount;
    _notify(CashChange);
}

// Copies the amount due at this moment; a later change of the bill does not move the cash given.
void CheckoutModel::exact()
{
    _cashGiven = due();
    _notify(CashChange);
}

// Only the number of parts is stored here. The share amounts are worked out and the collection
// started when "Pay" is tapped, in _chargeFor().
void CheckoutModel::divide(int parts)
{
    // Once a share was taken the bill stays divided as it was; while one is being taken, its
    // collection must still be there when the answer comes.
    if (parts <= 0 || sharesLocked() || _shareUnderWay())
        return;
    if (_commands)
        _commands->dropShares();
    _parts = parts;
    _notify(BillChange);
}

void CheckoutModel::divideByText(const QString &text)
{
    if (const std::optional<int> parts = parseShares(text))
        divide(*parts);
}

// The cash is cleared in any case, but the division only while no share is taken or being taken.
// BillChange covers the cash figures too.
void CheckoutModel::clearAmounts()
{
    _cashGiven = 0;
    if (!sharesLocked() && !_shareUnderWay()) {
        if (_commands)
            _commands->dropShares();
        _parts = 1;
    }
    _notify(BillChange);
}

// canPay() also guarantees the basket and session that _chargeFor() uses without checking. Every
// check that can refuse comes before _setBusy(), so a refusal leaves the screen ready for another
// tap.
void CheckoutModel::pay()
{
    if (_busy || !canPay())
        return;
    // The operator's own tap supersedes a placement waiting for the session.
    _placement = nullptr;
    // Must come before a new charge is worked out: a card payment that is approved but has no
    // order would otherwise be charged a second time.
    if (_placeTakenPayment())
        return;
    // The method, the shares and the amounts are those of the moment "Pay" was tapped.
    const PayMethod method = _method;
    const std::optional<Charge> charge = _chargeFor(method);
    if (!charge)
        return;
    if (isCashShort(method, _cashGiven, charge->due)) {
        Q_EMIT failed(cashShortMessage(_cashGiven, charge->due));
        return;
    }
    // Worked out before the money is taken, because _afterShare() sets the cash given back to 0.
    const double change = changeDue(method, _cashGiven, charge->due);
    _setBusy();
    if (method != PayMethod::card)
        _takeWithoutCard(method, *charge, change);
    else if (agentConnected())
        _takeByAgent(*charge);
    else
        _askManualCard(*charge);
}

// Whoever calls this must end in _onPlaced(), _onFailed(), _afterShare() or a "no" in
// answerManualCard(), which release the screen again.
void CheckoutModel::_setBusy()
{
    _busy = true;
    _notify(ProgressChange);
}

bool CheckoutModel::_placeTakenPayment()
{
    if (_approvedAmount) {
        // The card was charged already; only the order is missing.
        _setBusy();
        _place(true, paymentText(PayMethod::card), 0.0, _approvalEntry);
        return true;
    }
    const ShareCollection *shares = split();
    if (shares && shares->complete()) {
        // Every share is in; only the order is missing.
        _setBusy();
        _placeShares(0.0);
        return true;
    }
    return false;
}

// Has effects beyond its answer: it may drop an untouched collection for a link, start one for a
// divided bill, or place the order itself. On an empty result the caller must simply stop, since
// the message or the placement is already under way.
std::optional<CheckoutModel::Charge> CheckoutModel::_chargeFor(PayMethod method)
{
    const ShareCollection *shares = split();
    if (method == PayMethod::link && shares && !shares->collected.isEmpty()) {
        // A link places the order unpaid: it cannot follow shares that were taken.
        Q_EMIT failed(Strings::t(QStringLiteral("Pay by link cannot be used once shares are collected")));
        return std::nullopt;
    }
    if (method == PayMethod::link) {
        _commands->dropShares();
        shares = nullptr;
    } else if (!shares && _parts > 1) {
        shares = &_commands->startShares(shareAmounts(_cart->total(), _parts));
        _notify(BillChange);
        // A collection that is complete as soon as it starts has no share to take, so the order
        // follows directly.
        if (shares->complete()) {
            _setBusy();
            _placeShares(0.0);
            return std::nullopt;
        }
    }
    // The index -1 marks a whole bill; _payByAgent() tells the two kinds apart by it.
    if (!shares)
        return Charge{nullptr, _cart->total(), amountDue(_cart->total(), _parts), -1};
    return Charge{shares, shares->snapshot.draft.total, shares->amounts.at(shares->next), shares->next};
}

void CheckoutModel::_takeWithoutCard(PayMethod method, const Charge &charge, double change)
{
    if (charge.shares) {
        _commands->collectShare(PaymentShare{paymentText(method), charge.due}, std::nullopt);
        _afterShare(charge.share, change);
        return;
    }
    _place(placesPaid(method), paymentText(method), change);
}

void CheckoutModel::_takeByAgent(const Charge &charge)
{
    // The payment pays for the basket as it is now; what happens to the basket meanwhile does not
    // change the order its approval places.
    const QString id = QString::number(QDateTime::currentMSecsSinceEpoch());
    // A divided bill keeps the snapshot of its first share, so all its shares pay for the same
    // basket; a whole bill gets a fresh one.
    BasketSnapshot snapshot =
        charge.shares ? charge.shares->snapshot : _commands->snapshotBasket(true, paymentText(PayMethod::card));
    // The payment is held before the terminal is asked, and before the snapshot is moved away
    // below.
    _commands->holdCardPayment(id, charge.due, snapshot, charge.share);
    // Set before the coroutine starts, because it runs at once up to its first wait. Without an
    // agent it fails straight away and clears the id, and setting it afterwards would leave the
    // screen waiting.
    _waitingId = id;
    _waitingAmount = charge.due;
    _notify(ProgressChange);
    _payByAgent(this, _agent, _commands, id, charge.due, std::move(snapshot), charge.share);
}

// The model stays busy while the question is open; answerManualCard() continues from _manual.
void CheckoutModel::_askManualCard(const Charge &charge)
{
    // By hand: the amount asked for is the share being collected, or the whole bill.
    _manual = charge.shares ? charge.due : charge.total;
    _notify(ProgressChange);
    Q_EMIT manualCardRequested(manualCardQuestion(*_manual));
}

// The stored amount is taken out first, so a second answer to the same question finds nothing and
// is ignored.
void CheckoutModel::answerManualCard(bool paid)
{
    if (!_manual)
        return;
    const double amount = *_manual;
    _manual.reset();
    if (!paid) {
        _busy = false;
        _notify(ProgressChange);
        return;
    }
    // Looked up again rather than kept from the question, as the pointer refers to a collection
    // the session owns.
    const ShareCollection *shares = split();
    if (shares && !shares->complete()) {
        const int share = shares->next;
        _commands->collectShare(PaymentShare{paymentText(PayMethod::card), amount}, std::nullopt);
        _afterShare(share, 0.0);
        return;
    }
    // Journaled before anything else happens: the card machine has taken the money.
    const std::optional<qint64> approval =
        _commands ? _commands->recordCardApproval(amount, std::nullopt) : std::nullopt;
    // Marks the payment as taken before placing begins, so that after a failure "Pay" retries the
    // order and not the charge.
    _onCardApproved(amount, approval);
    _place(true, paymentText(PayMethod::card), 0.0, approval);
}

// An approval entry selects the journaled payment's order; without one the order is placed from
// the current basket.
void CheckoutModel::_place(bool paid, const QString &paymentText, double change, std::optional<qint64> approval)
{
    if (!_commands) {
        _onFailed(QStringLiteral("No session is open"));
        return;
    }
    _placingPaid = paid;
    // Stored before the task starts, so _onFailed() can decide whether to keep it.
    _rememberPlacement(paid, paymentText, change, approval);
    runTask(
        this, approval ? _commands->placeApprovedOrder(*approval) : _commands->placeOrder(paid, paymentText),
        [this, change](const QString &number) { _onPlaced(number, change); },
        [this](const QString &message) { _onFailed(message); });
}

// Static, with its arguments by value, because it outlives the call and perhaps the model:
// references would dangle after the first wait. Each guarded pointer is therefore tested again
// after the answer arrives.
QCoro::Task<void> CheckoutModel::_payByAgent(QPointer<CheckoutModel> self, QPointer<AgentClient> agent,
                                             QPointer<AppState> commands, QString id, double due,
                                             BasketSnapshot snapshot, int share)
{
    AgentClient::Json answer;
    try {
        if (!agent)
            throw std::runtime_error("Agent not connected");
        answer = co_await agent->payByCard(id, due);
    } catch (const std::exception &error) {
        if (self) {
            // The wait is ended before the failure is shown, so no cancel can be sent for a
            // payment that is already over.
            self->_onTerminalAnswered();
            self->_onFailed(QString::fromUtf8(error.what()));
        }
        co_return;
    }
    if (self)
        self->_onTerminalAnswered();
    if (!isCardApproved(answer)) {
        if (self)
            self->_onFailed(cardDeclineMessage(answer));
        co_return;
    }
    if (share >= 0) {
        // One share of a divided bill: journaled with the others at once, whether or not the screen
        // is still there.
        if (commands)
            commands->collectShare(PaymentShare{paymentText(PayMethod::card), due}, answer);
        if (self)
            self->_afterShare(share, 0.0);
        co_return;
    }
    // Journaled at once, also when the screen was left while the card terminal waited.
    std::optional<qint64> approval;
    if (commands)
        approval = commands->recordCardApproval(due, answer, std::move(snapshot));
    if (self)
        self->_onCardApproved(due, approval);
    // The card was charged: the order is placed even when the screen has closed meanwhile.
    co_await _placeOrder(self, commands, true, paymentText(PayMethod::card), 0.0, approval);
}

// Does the work of _place() without needing the model. While the model exists, the placement is
// remembered there, so a renewed session can retry it through _place().
QCoro::Task<void> CheckoutModel::_placeOrder(QPointer<CheckoutModel> self, QPointer<AppState> commands,
                                             bool paid, QString paymentText, double change,
                                             std::optional<qint64> approval)
{
    QString number;
    if (self) {
        self->_placingPaid = paid;
        self->_rememberPlacement(paid, paymentText, change, approval);
    }
    try {
        if (!commands)
            throw std::runtime_error("No session is open");
        if (approval)
            number = co_await commands->placeApprovedOrder(*approval);
        else
            number = co_await commands->placeOrder(paid, paymentText);
    } catch (const std::exception &error) {
        // With the screen gone, nobody listens to failed(), so the message takes the route for
        // failures without an owner.
        const QString message = QString::fromUtf8(error.what());
        if (self)
            self->_onFailed(message);
        else
            TaskRunnerDetail::reportOrphanFailure(message);
        co_return;
    }
    if (self)
        self->_onPlaced(number, change);
}

// From here cardApproved() holds: the method cannot change, a split by item cannot start, and
// "Pay" only places the order.
void CheckoutModel::_onCardApproved(double amount, std::optional<qint64> approval)
{
    _approvedAmount = amount;
    _approvalEntry = approval;
    _notify(ProgressChange);
}

// Leaves the waiting state as it is; _onTerminalAnswered() clears it once the agent's call returns
// or throws.
void CheckoutModel::cancelPayment()
{
    if (_waitingId.isEmpty() || !_agent)
        return;
    // The wait ends through the payment's own outcome ("Payment cancelled").
    _agent->cancelPayment(_waitingId);
}

void CheckoutModel::_onTerminalAnswered()
{
    _waitingId.clear();
    _waitingAmount = 0;
    _notify(ProgressChange);
}

// The cash is reset because the next share is paid with its own money. For a £15.00 share paid
// with £20.00, the message for index 0 of 3 reads "Share 1 of 3 collected" with the £5.00 change.
// After the last share the model stays busy and goes on to the order.
void CheckoutModel::_afterShare(int share, double change)
{
    _cashGiven = 0;
    _notify(CashChange);
    const ShareCollection *shares = split();
    if (shares && shares->complete()) {
        _placeShares(change);
        return;
    }
    _busy = false;
    _notify(ProgressChange);
    QString message = Strings::t(QStringLiteral("Share %1 of %2 collected")).arg(share + 1).arg(parts());
    if (change > 0)
        message += QStringLiteral(". ") + Strings::t(QStringLiteral("Change")) + QStringLiteral(": ") + amountInText(change);
    Q_EMIT shareCollected(message);
}

void CheckoutModel::_placeShares(double change)
{
    if (!_commands) {
        _onFailed(QStringLiteral("No session is open"));
        return;
    }
    _placingPaid = true;
    // Keeps its own retry, since _place() would place an ordinary order instead of the collected
    // shares.
    _placement = [this, change] { _placeShares(change); };
    runTask(
        this, _commands->placeShares(), [this, change](const QString &number) { _onPlaced(number, change); },
        [this](const QString &message) { _onFailed(message); });
}

// All state is settled before the signals go out, so a handler reading the model sees the finished
// order. Clearing the approval here is what ends the protection against a second charge.
void CheckoutModel::_onPlaced(const QString &number, double change)
{
    _placement = nullptr;
    _approvedAmount.reset();
    _approvalEntry.reset();
    _busy = false;
    _finished = true;
    _placedUnpaid = !_placingPaid;
    _notify(ProgressChange);
    Q_EMIT placed(number, change, money(change), JournalEntry::isLocalReference(number));
}

// The placement is kept only for an expired session, where signing in again can help; otherwise
// the operator has to tap "Pay". An approved amount is left in place, so that tap does not charge
// the card again.
void CheckoutModel::_onFailed(const QString &message)
{
    if (!_commands || !_commands->sessionExpired())
        _placement = nullptr;
    _busy = false;
    _notify(ProgressChange);
    Q_EMIT failed(message);
}

void CheckoutModel::_rememberPlacement(bool paid, const QString &paymentText, double change,
                                       std::optional<qint64> approval)
{
    _placement = [this, paid, paymentText, change, approval] { _place(paid, paymentText, change, approval); };
}

void CheckoutModel::_retryAfterRenewal()
{
    if (!_placement || _busy)
        return;
    // Taken out of the member before it runs: the placement stores a new one in _placement, which
    // would destroy the function while it is still executing.
    const std::function<void()> placement = std::exchange(_placement, nullptr);
    _setBusy();
    placement();
}
