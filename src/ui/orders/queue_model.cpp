#include "queue_model.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/orders/queue_logic.h"
#include "ui/task_runner.h"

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
