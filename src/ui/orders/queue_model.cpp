#include "queue_model.h"

#include "l10n/strings.h"
#include "ui/orders/queue_logic.h"
#include "state/app_state.h"
#include "ui/formats.h"

#include <QSet>
#include <functional>

namespace {

using Finish = std::function<void(QString number, QString failure)>;

QCoro::Task<void> runSendAgain(QPointer<AppState> state, qint64 entryId, Finish finish)
{
    QString number;
    QString failure;
    try {
        if (!state)
            throw std::logic_error("No session is open");
        number = co_await state->sendAgain(entryId);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    finish(number, failure);
}

// Whether a row shows something else now.
bool sameRow(const JournalEntry &a, const JournalEntry &b)
{
    return a.state == b.state && a.updatedAt == b.updatedAt && a.error == b.error && a.number == b.number;
}

} // namespace

QueueModel::QueueModel(QObject *parent)
    : QAbstractListModel(parent)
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
    Q_EMIT journalChanged();
}

void QueueModel::setState(AppState *state)
{
    if (_state == state)
        return;
    _state = state;
    Q_EMIT stateChanged();
}

void QueueModel::_reload()
{
    const QList<JournalEntry> fresh = _journal ? _journal->openEntries() : QList<JournalEntry>();
    QSet<qint64> freshIds;
    for (const JournalEntry &entry : fresh)
        freshIds.insert(entry.id);

    // Rows that left the queue, then the new ones in their place; both lists run oldest first.
    for (int row = count() - 1; row >= 0; --row) {
        if (!freshIds.contains(_rows.at(row).id)) {
            beginRemoveRows(QModelIndex(), row, row);
            _rows.removeAt(row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < fresh.size(); ++row) {
        const JournalEntry &entry = fresh.at(row);
        if (row < count() && _rows.at(row).id == entry.id) {
            if (!sameRow(_rows.at(row), entry)) {
                _rows[row] = entry;
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        beginInsertRows(QModelIndex(), row, row);
        _rows.insert(row, entry);
        endInsertRows();
    }
    Q_EMIT changed();
}

int QueueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant QueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() != 0)
        return {};
    const JournalEntry &entry = _rows.at(index.row());
    switch (role) {
    case EntryIdRole:
        return entry.id;
    case Qt::DisplayRole:
    case ReferenceRole:
        return entry.reference();
    case StateKeyRole:
        return QueueLogic::stateKey(entry.state);
    case StateLabelRole:
        return QueueLogic::stateLabel(entry.state);
    case SummaryRole:
        return QueueLogic::linesSummary(entry.draft);
    case TotalTextRole:
        return money(entry.draft.total);
    case PaymentTextRole:
        return QueueLogic::paymentText(entry);
    case PaidRole:
        return entry.payment.paid;
    case ErrorRole:
        return entry.error;
    case TakenTextRole:
        return dateTimeOf(entry.createdAt.toLocalTime());
    case CanSendAgainRole:
        return QueueLogic::canSendAgain(entry.state);
    case CanConfirmPlacedRole:
        return QueueLogic::canConfirmPlaced(entry.state);
    case CanDiscardRole:
        return QueueLogic::canDiscard(entry.state);
    default:
        return {};
    }
}

QHash<int, QByteArray> QueueModel::roleNames() const
{
    return {{EntryIdRole, "entryId"},
            {ReferenceRole, "reference"},
            {StateKeyRole, "stateKey"},
            {StateLabelRole, "stateLabel"},
            {SummaryRole, "summary"},
            {TotalTextRole, "totalText"},
            {PaymentTextRole, "paymentText"},
            {PaidRole, "paid"},
            {ErrorRole, "error"},
            {TakenTextRole, "takenText"},
            {CanSendAgainRole, "canSendAgain"},
            {CanConfirmPlacedRole, "canConfirmPlaced"},
            {CanDiscardRole, "canDiscard"}};
}

int QueueModel::rowOf(qint64 entryId) const
{
    for (int row = 0; row < count(); ++row) {
        if (_rows.at(row).id == entryId)
            return row;
    }
    return -1;
}

QString QueueModel::discardQuestion(qint64 entryId) const
{
    const int row = rowOf(entryId);
    return row < 0 ? QString() : QueueLogic::discardQuestion(_rows.at(row));
}

QString QueueModel::leaveWarning() const
{
    return _journal ? QueueLogic::leaveWarning(_journal->pending()) : QString();
}

void QueueModel::sendAgain(qint64 entryId)
{
    ++_running;
    Q_EMIT changed();
    runSendAgain(_state, entryId, [self = QPointer<QueueModel>(this)](QString number, QString failure) {
        if (self)
            self->_onSent(number, failure);
    });
}

void QueueModel::_onSent(const QString &number, const QString &failure)
{
    --_running;
    Q_EMIT changed();
    if (!failure.isEmpty())
        Q_EMIT finished(failure, true);
    else
        Q_EMIT finished(Strings::t(QStringLiteral("Order placed")) + QStringLiteral(" #") + number, false);
}

void QueueModel::confirmPlaced(qint64 entryId, const QString &number)
{
    if (!_state || number.trimmed().isEmpty() || !_state->confirmPlaced(entryId, number))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be marked as placed.")), true);
}

void QueueModel::discard(qint64 entryId)
{
    if (!_state || !_state->discardEntry(entryId))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be discarded.")), true);
}
