/*
 * Feeds the order queue screen from two list models, one for recent server orders and one for
 * orders still open in this session's journal and in the journals of other servers. Change signals
 * from the journal, the other journals and the notices lead to _reload, which rebuilds the rows
 * and then emits changed(). Operator actions find their row by key or entry id, hand the work to
 * AppState and report through finished(), whose flag is true for a failure. The journal, session
 * and AppState are set separately and may each be null, so the methods check them before use.
 */
#include "queue_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/orders/queue_logic.h"
#include "ui/task_runner.h"
#include "ui/theme.h"

#include <algorithm>

// Rows are keyed by order id. _sameContent leaves the id out because it compares two versions of
// the same order.
ServerOrderListModel::ServerOrderListModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const OrderSummary &order) { return order.id; }, &ServerOrderListModel::_sameContent)
{}

bool ServerOrderListModel::_sameContent(const OrderSummary &before, const OrderSummary &after)
{
    // These fields cover what data() shows, with service and customer name feeding the detail
    // text. A field newly shown there has to be added here, or a change to it alone would pass as
    // the same content.
    return before.number == after.number && before.time == after.time && before.total == after.total &&
           before.status == after.status && before.service == after.service &&
           before.customerName == after.customerName;
}

void ServerOrderListModel::show(const QList<OrderSummary> &orders)
{
    // Sorting works on a copy, so the session's list keeps its own order.
    QList<OrderSummary> newest = orders;
    // Stable: orders of the same minute keep the server's order.
    std::stable_sort(newest.begin(), newest.end(),
                     [](const OrderSummary &a, const OrderSummary &b) { return a.time > b.time; });
    // The cut comes after the sort; done earlier, it could drop the newest orders instead of the
    // oldest.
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
    case Qt::DisplayRole:
    case NumberRole:
        return order->number;
    case OrderIdRole:
        return order->id;
    case TimeTextRole:
        // An order without a valid time gets empty text instead of a formatted invalid date.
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

QString QueueRow::key() const
{
    // Entry 7 of this session's journal has the key "7", and entry 7 of another journal has its
    // file name followed by "#7", so equal ids in different files do not collide. rowOf depends on
    // the session's own keys being the bare id.
    return elsewhere ? kept.fileName + QLatin1Char('#') + QString::number(kept.entry.id) : QString::number(kept.entry.id);
}

QueueModel::QueueModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const QueueRow &row) { return row.key(); }, &QueueModel::_sameContent)
{}

void QueueModel::setJournal(OrderJournal *journal)
{
    // A false result from assignFollowed ends the call without a reload or a signal.
    if (!assignFollowed(_journal, journal, _journalConnection, &OrderJournal::changed, this, &QueueModel::_reload))
        return;
    // The signal covers later changes only, so the rows are filled here once for the journal just
    // set; a null journal leaves just the other journals' rows.
    _reload();
    Q_EMIT dependenciesChanged();
}

void QueueModel::setSession(SessionData *session)
{
    if (!assignFollowed(_session, session, _sessionConnection, &SessionData::ordersChanged, this,
                        [this] { _serverOrders.show(_session->orders()); }))
        return;
    // The first fill is done by hand, as the connection reacts only to later changes. A null
    // session clears the list, so orders of an ended session do not stay on screen.
    _serverOrders.show(session ? session->orders() : QList<OrderSummary>());
    Q_EMIT dependenciesChanged();
}

void QueueModel::setCommands(AppState *commands)
{
    // The lambda dereferences its argument, so it may run only for a non-null AppState. Two
    // signals are followed, which is why it returns a list of connections. No row is built from
    // the notices; passing through _reload is what makes changed() fire when they change.
    const auto follow = [this](AppState *now) {
        return QList<QMetaObject::Connection>{
            connect(&now->otherJournals(), &JournalFolder::changed, this, &QueueModel::_reload),
            connect(now, &AppState::journalNoticesChanged, this, &QueueModel::_reload),
        };
    };
    if (!assignFollowed(_commands, commands, _commandConnections, follow))
        return;
    _reload();
    Q_EMIT dependenciesChanged();
}

bool QueueModel::_sameContent(const QueueRow &before, const QueueRow &after)
{
    // The draft and the payment are not compared, so a change to them shows up here only if
    // updatedAt moves with it. The server label is included because it can change while the entry
    // itself stays the same.
    return before.kept.entry.state == after.kept.entry.state && before.kept.entry.updatedAt == after.kept.entry.updatedAt &&
           before.kept.entry.error == after.kept.entry.error && before.kept.entry.number == after.kept.entry.number &&
           before.kept.serverLabel() == after.kept.serverLabel();
}

void QueueModel::_reload()
{
    QList<QueueRow> rows;
    if (_journal) {
        // One record carries the file name, server and organisation shared by this journal's rows;
        // the loop below replaces only its entry, and each row receives a copy. Without an
        // AppState these fields stay empty, which does not affect the keys, since own rows are
        // keyed by id alone.
        KeptJournalEntry here;
        if (_commands) {
            here.fileName = _commands->journalFileName();
            // The demo journal belongs to no server, so its server and organisation stay empty;
            // data() recognises it by file name and shows "Demo".
            if (here.fileName != OrderJournal::demoFileName()) {
                here.server = _commands->config().apiBaseUrl();
                here.organisation = _commands->config().tenancyName().trimmed();
            }
        }
        const QList<JournalEntry> open = _journal->openEntries();
        for (const JournalEntry &entry : open) {
            here.entry = entry;
            rows.append(QueueRow{here, false});
        }
    }
    // Other journals' rows follow the session's own and are marked as elsewhere, the flag that
    // later decides which actions are offered and where a discard goes.
    if (_commands) {
        for (const KeptJournalEntry &kept : _commands->otherJournals().entries())
            rows.append(QueueRow{kept, true});
    }
    // The rows are replaced before changed() is emitted, so a listener that reads the counts or
    // texts in response sees the new state.
    _rows.set(std::move(rows));
    Q_EMIT changed();
}

const QueueRow *QueueModel::_rowAt(const QString &rowKey) const
{
    // An unknown key ends in a null pointer, which the callers test for.
    return _rows.recordAt(_rows.rowOf(rowKey));
}

JournalPending QueueModel::_elsewherePending() const
{
    return _commands ? _commands->otherJournals().pending() : JournalPending();
}

int QueueModel::elsewhereCount() const
{
    // This counts the open entries of other journals, paid or not, unlike the paid figure below.
    return _commands ? static_cast<int>(_commands->otherJournals().entries().size()) : 0;
}

int QueueModel::paidUnplacedCount() const
{
    // A missing journal adds zero, so the sum still covers the other journals when no session
    // journal is set.
    return (_journal ? _journal->paidUnplacedCount() : 0) + _elsewherePending().paidUnplaced;
}

QString QueueModel::problem() const
{
    QList<JournalNotice> notices = _commands ? _commands->journalNotices() : QList<JournalNotice>();
    // The journal's own problem may already be among the application's notices, so it is added
    // only when absent and the same line does not appear twice.
    if (_journal && !_journal->problemNotice().isEmpty() && !notices.contains(_journal->problemNotice()))
        notices.append(_journal->problemNotice());
    return QueueLogic::journalNoticesText(notices);
}

QString QueueModel::unseenNotice() const
{
    return _commands ? QueueLogic::journalNoticesText(_commands->unseenJournalNotices()) : QString();
}

void QueueModel::noticeSeen()
{
    if (_commands)
        _commands->markJournalNoticesSeen();
}

QueueModel::Status QueueModel::statusOf(EntryState state)
{
    // This mirrors QueueLogic::stateLabel: a new EntryState needs a case in both, or it would be
    // presented as discarded.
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
    const QueueRow *row = _rows.recordAt(index.row());
    if (!row || index.column() != 0)
        return {};
    const JournalEntry *entry = &row->kept.entry;
    // Another server's order is never sent from this session: it can be printed or given up.
    const bool here = !row->elsewhere;
    switch (role) {
    case RowKeyRole:
        return row->key();
    case ElsewhereRole:
        return row->elsewhere;
    case ServerTextRole:
        return QueueLogic::serverText(row->kept.fileName == OrderJournal::demoFileName()
                                          ? Strings::t(QStringLiteral("Demo"))
                                          : row->kept.serverLabel());
    case CanPrintRole:
        // Printing is offered for other servers' orders only, matching the check in print().
        return row->elsewhere;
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
        return Theme::entryStateColor(entry->state);
    case SummaryRole:
        return QueueLogic::linesSummary(entry->draft);
    case TotalTextRole:
        // This is the order's total. The payment text may show a different figure, because it
        // prefers the approved amount.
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
        return here && QueueLogic::canSendAgain(entry->state);
    case SendLabelRole:
        return QueueLogic::sendLabel(entry->state);
    case CanConfirmPlacedRole:
        return here && QueueLogic::canConfirmPlaced(entry->state);
    case CanDiscardRole:
        // Unlike sending and confirming, discarding is not limited to this session's rows, because
        // discardAt can reach an entry in another journal.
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
            {CanDiscardRole, "canDiscard"},
            {RowKeyRole, "rowKey"},
            {ElsewhereRole, "elsewhere"},
            {ServerTextRole, "serverText"},
            {CanPrintRole, "canPrint"}};
}

bool QueueModel::hasUnconfirmed() const
{
    // The two states are those of QueueLogic::canConfirmPlaced and should change together with it.
    // Other servers' rows are skipped because they cannot be confirmed from here.
    const QList<QueueRow> &rows = _rows.rows();
    return std::any_of(rows.begin(), rows.end(), [](const QueueRow &row) {
        return !row.elsewhere &&
               (row.kept.entry.state == EntryState::uncertain || row.kept.entry.state == EntryState::rejected);
    });
}

QString QueueModel::summaryText() const
{
    // The detailed lines describe this session's journal; other journals add a single line with
    // their total.
    QStringList lines = _journal ? QueueLogic::pendingLines(_journal->pending()) : QStringList();
    const QString elsewhere = QueueLogic::elsewhereLine(elsewhereCount());
    if (!elsewhere.isEmpty())
        lines.append(elsewhere);
    return lines.join(QLatin1Char('\n'));
}

QString QueueModel::indicatorCount() const
{
    // The count covers both kinds of rows. It is empty rather than "0" when the queue is empty.
    return rowCount() > 0 ? QString::number(rowCount()) : QString();
}

QString QueueModel::indicatorName() const
{
    const QString name = Strings::t(QStringLiteral("Order queue"));
    return rowCount() > 0 ? name + QStringLiteral(": ") + QString::number(rowCount()) : name;
}

QString QueueModel::indicatorDescription() const
{
    QStringList lines;
    // Either text may be empty or span several lines, and leaving out an empty one avoids a blank
    // line in the result.
    for (const QString &part : {summaryText(), problem()}) {
        if (!part.isEmpty())
            lines.append(part);
    }
    return lines.join(QLatin1Char('\n'));
}

QString QueueModel::paidUnplacedPrompt() const
{
    return QueueLogic::paidUnplacedPrompt(_journal ? _journal->pending() : JournalPending(), _elsewherePending());
}

QString QueueModel::entryLine(qint64 entryId) const
{
    // rowOf looks up the bare id, so this finds entries of the session's own journal and gives an
    // empty string for others.
    const QueueRow *row = _rows.recordAt(rowOf(entryId));
    return row ? QueueLogic::entryLine(row->kept.entry) : QString();
}

void QueueModel::refreshServerOrders()
{
    if (!_commands)
        return;
    // The flag goes up before the task starts, and both outcomes lower it; a path that missed this
    // would leave the list showing as loading.
    _serverOrders.setLoading(true);
    runTask(
        this, _commands->refreshOrders(), [this] { _serverOrders.setLoading(false); },
        // A failed load shows as the session's error, like every other load.
        [this](const QString &) { _serverOrders.setLoading(false); });
}

int QueueModel::rowOf(qint64 entryId) const
{
    // The bare id matches own rows only, as the keys of other journals contain a file name and
    // "#". Those have to be reached by row key.
    return _rows.rowOf(QString::number(entryId));
}

QString QueueModel::discardQuestion(qint64 entryId) const
{
    return discardQuestionAt(QString::number(entryId));
}

QString QueueModel::discardQuestionAt(const QString &rowKey) const
{
    const QueueRow *row = _rowAt(rowKey);
    return row ? QueueLogic::discardQuestion(row->kept.entry) : QString();
}

void QueueModel::discardAt(const QString &rowKey)
{
    const QueueRow *row = _rowAt(rowKey);
    // An own row takes the same path as discard() by id. Other rows need their file name too,
    // because the id alone does not say which journal is meant.
    if (row && !row->elsewhere) {
        discard(row->kept.entry.id);
        return;
    }
    // The null checks come before the call, so an unknown key or a missing AppState reports
    // failure without touching a journal. A successful discard emits no message.
    if (!_commands || !row || !_commands->discardOtherEntry(row->kept.fileName, row->kept.entry.id))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be discarded.")), true);
}

void QueueModel::print(const QString &rowKey)
{
    const QueueRow *row = _rowAt(rowKey);
    // The conditions run from left to right, so printOtherEntry is called only for a known row of
    // another journal.
    if (!_commands || !row || !row->elsewhere || !_commands->printOtherEntry(row->kept.fileName, row->kept.entry.id))
        Q_EMIT finished(Strings::t(QStringLiteral("The ticket could not be printed: the agent is not connected.")),
                        true);
    else
        Q_EMIT finished(Strings::t(QStringLiteral("The ticket of order %1 was printed.")).arg(row->kept.entry.reference()),
                        false);
}

QString QueueModel::leaveWarning() const
{
    // Only the session's own journal counts here; entries kept for other servers do not raise the
    // warning.
    return _journal ? QueueLogic::leaveWarning(_journal->pending()) : QString();
}

void QueueModel::sendAgain(qint64 entryId)
{
    const QueueRow *row = _rows.recordAt(rowOf(entryId));
    const JournalEntry *entry = row ? &row->kept.entry : nullptr;
    // This returns before _running is raised, because _onSent, which lowers it, does not run on
    // this path.
    if (!_commands || !entry) {
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be sent.")), true);
        return;
    }
    // A counter rather than a flag, since sends may overlap: with two under way, the first to
    // finish leaves 1, so the model still counts as busy.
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
    // Success and failure both arrive here, which keeps the counter balanced with sendAgain. It
    // drops before the signals go out, so listeners see the send as finished.
    --_running;
    Q_EMIT changed();
    // An empty failure text stands for success. In that case a number equal to the reference makes
    // sentMessage say that the order waits instead of that it was placed.
    if (!failure.isEmpty())
        Q_EMIT finished(failure, true);
    else
        Q_EMIT finished(QueueLogic::sentMessage(number, reference), false);
}

void QueueModel::confirmPlaced(qint64 entryId, const QString &number)
{
    // A number that is empty or made of spaces is turned down before AppState is asked. Only a
    // failure is reported through finished().
    if (!_commands || number.trimmed().isEmpty() || !_commands->confirmPlaced(entryId, number))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be marked as placed.")), true);
}

void QueueModel::discard(qint64 entryId)
{
    // The id must belong to the session's own journal; rows of other journals go through
    // discardAt.
    if (!_commands || !_commands->discardEntry(entryId))
        Q_EMIT finished(Strings::t(QStringLiteral("The order could not be discarded.")), true);
}
