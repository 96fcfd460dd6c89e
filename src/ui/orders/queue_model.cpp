#include "queue_model.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/orders/queue_logic.h"
#include "ui/task_runner.h"

#include <algorithm>

ServerOrderListModel::ServerOrderListModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const OrderSummary &order) { return order.id; }, &ServerOrderListModel::_sameContent)
{}

bool ServerOrderListModel::_sameContent(const OrderSummary &before, const OrderSummary &after)
{
    return before.number == after.number && before.time == after.time && before.total == after.total &&
           before.status == after.status && before.service == after.service &&
           before.customerName == after.customerName;
}

void ServerOrderListModel::show(const QList<OrderSummary> &orders)
{
    QList<OrderSummary> newest = orders;
    // Stable: orders of the same minute keep the server's order.
    std::stable_sort(newest.begin(), newest.end(),
                     [](const OrderSummary &a, const OrderSummary &b) { return a.time > b.time; });
    if (newest.size() > shownOrders)
        newest.resize(shownOrders);
    _rows.set(std::move(newest));
}

QVariant ServerOrderListModel::data(const QModelIndex &index, int role) const
{
    const OrderSummary *order = _rows.recordAt(index.row());
    if (!order || index.column() != 0)
        return {};
    switch (role) {
    case OrderIdRole:
        return order->id;
    case Qt::DisplayRole:
    case NumberRole:
        return order->number;
    case TimeTextRole:
        return order->time.isValid() ? dateTimeOf(order->time) : QString();
    case TotalTextRole:
        return money(order->total);
    case DetailRole:
        return QueueLogic::orderDetail(*order);
    default:
        return {};
    }
}

QHash<int, QByteArray> ServerOrderListModel::roleNames() const
{
    return {{OrderIdRole, "orderId"},
            {NumberRole, "number"},
            {TimeTextRole, "timeText"},
            {TotalTextRole, "totalText"},
            {DetailRole, "detail"}};
}

QueueModel::QueueModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const JournalEntry &entry) { return QString::number(entry.id); }, &QueueModel::_sameContent)
{}

void QueueModel::setJournal(OrderJournal *journal)
{
    if (_journal == journal)
        return;
    disconnect(_journalConnection);
    _journal = journal;
    if (journal)
        _journalConnection = connect(journal, &OrderJournal::changed, this, &QueueModel::_reload);
    _reload();
    Q_EMIT dependenciesChanged();
}

void QueueModel::setSession(SessionData *session)
{
    if (_session == session)
        return;
    disconnect(_sessionConnection);
    _session = session;
    if (session)
        _sessionConnection = connect(session, &SessionData::ordersChanged, this,
                                     [this] { _serverOrders.show(_session->orders()); });
    _serverOrders.show(session ? session->orders() : QList<OrderSummary>());
    Q_EMIT dependenciesChanged();
}

void QueueModel::setCommands(AppState *commands)
{
    if (_commands == commands)
        return;
    _commands = commands;
    Q_EMIT dependenciesChanged();
}

bool QueueModel::_sameContent(const JournalEntry &before, const JournalEntry &after)
{
    return before.state == after.state && before.updatedAt == after.updatedAt && before.error == after.error &&
           before.number == after.number;
}

void QueueModel::_reload()
{
    _rows.set(_journal ? _journal->openEntries() : QList<JournalEntry>());
    Q_EMIT changed();
}

QueueModel::Status QueueModel::statusOf(EntryState state)
{
    switch (state) {
    case EntryState::approved:
        return Status::Approved;
    case EntryState::queued:
        return Status::Queued;
    case EntryState::sending:
        return Status::Sending;
    case EntryState::placed:
        return Status::Placed;
    case EntryState::rejected:
        return Status::Rejected;
    case EntryState::uncertain:
        return Status::Uncertain;
    case EntryState::discarded:
        break;
    }
    return Status::Discarded;
}

QVariant QueueModel::data(const QModelIndex &index, int role) const
{
    const JournalEntry *entry = _rows.recordAt(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case EntryIdRole:
        return entry->id;
    case Qt::DisplayRole:
    case ReferenceRole:
        return entry->reference();
    case StatusRole:
        return QVariant::fromValue(statusOf(entry->state));
    case StatusLabelRole:
        return QueueLogic::stateLabel(entry->state);
    case StatusColorRole:
        return QueueLogic::stateColor(entry->state);
    case SummaryRole:
        return QueueLogic::linesSummary(entry->draft);
    case TotalTextRole:
        return money(entry->draft.total);
    case PaymentTextRole:
        return QueueLogic::paymentText(*entry);
    case PaidRole:
        return entry->payment.paid;
    case ErrorRole:
        return entry->error;
    case TakenTextRole:
        return dateTimeOf(entry->createdAt.toLocalTime());
    case CanSendAgainRole:
        return QueueLogic::canSendAgain(entry->state);
    case SendLabelRole:
        return QueueLogic::sendLabel(entry->state);
    case CanConfirmPlacedRole:
        return QueueLogic::canConfirmPlaced(entry->state);
    case CanDiscardRole:
        return QueueLogic::canDiscard(entry->state);
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueModel::roleNames() const
{
    return {{EntryIdRole, "entryId"},
            {ReferenceRole, "reference"},
            {StatusRole, "status"},
            {StatusLabelRole, "statusLabel"},
            {StatusColorRole, "statusColor"},
            {SummaryRole, "summary"},
            {TotalTextRole, "totalText"},
            {PaymentTextRole, "paymentText"},
            {PaidRole, "paid"},
            {ErrorRole, "error"},
            {TakenTextRole, "takenText"},
            {CanSendAgainRole, "canSendAgain"},
            {SendLabelRole, "sendLabel"},
            {CanConfirmPlacedRole, "canConfirmPlaced"},
            {CanDiscardRole, "canDiscard"}};
}

bool QueueModel::hasUnconfirmed() const
{
    const QList<JournalEntry> &rows = _rows.rows();
    return std::any_of(rows.begin(), rows.end(), [](const JournalEntry &entry) {
        return entry.state == EntryState::uncertain || entry.state == EntryState::rejected;
    });
}

QString QueueModel::summaryText() const
{
    return _journal ? QueueLogic::pendingLines(_journal->pending()).join(QLatin1Char('\n')) : QString();
}

QString QueueModel::paidUnplacedPrompt() const
{
    return QueueLogic::paidUnplacedPrompt(paidUnplacedCount());
}

QString QueueModel::entryLine(qint64 entryId) const
{
    const JournalEntry *entry = _rows.recordAt(rowOf(entryId));
    return entry ? QueueLogic::entryLine(*entry) : QString();
}

void QueueModel::refreshServerOrders()
{
    if (!_commands)
        return;
    _serverOrders.setLoading(true);
    runTask(
        this, _commands->refreshOrders(), [this] { _serverOrders.setLoading(false); },
        // A failed load shows as the session's error, like every other load.
        [this](const QString &) { _serverOrders.setLoading(false); });
}

int QueueModel::rowOf(qint64 entryId) const
{
    return _rows.rowOf(QString::number(entryId));
}

QString QueueModel::discardQuestion(qint64 entryId) const
{
    const JournalEntry *entry = _rows.recordAt(rowOf(entryId));
    return entry ? QueueLogic::discardQuestion(*entry) : QString();
}

QString QueueModel::leaveWarning() const
{
    return _journal ? QueueLogic::leaveWarning(_journal->pending()) : QString();
}

void QueueModel::sendAgain(qint64 entryId)
{
    const JournalEntry *entry = _rows.recordAt(rowOf(entryId));
    if (!_commands || !entry) {
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be sent.")), true);
        return;
    }
    ++_running;
    Q_EMIT changed();
    // An approved payment takes its place behind orders that wait, like any new order.
    runTask(
        this,
        entry->state == EntryState::approved ? _commands->placeApprovedOrder(entryId) : _commands->sendAgain(entryId),
        [this, reference = entry->reference()](const QString &number) { _onSent(number, reference, QString()); },
        [this](const QString &failure) { _onSent(QString(), QString(), failure); });
}

void QueueModel::_onSent(const QString &number, const QString &reference, const QString &failure)
{
    --_running;
    Q_EMIT changed();
    if (!failure.isEmpty())
        Q_EMIT finished(failure, true);
    else
        Q_EMIT finished(QueueLogic::sentMessage(number, reference), false);
}

void QueueModel::confirmPlaced(qint64 entryId, const QString &number)
{
    if (!_commands || number.trimmed().isEmpty() || !_commands->confirmPlaced(entryId, number))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be marked as placed.")), true);
}

void QueueModel::discard(qint64 entryId)
{
    if (!_commands || !_commands->discardEntry(entryId))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be discarded.")), true);
}
