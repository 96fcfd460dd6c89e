/*
 * Keeps orders and their payments in a journal and announces changes of state through signals.
 * open() locks the file and hands it to JournalStore; a file that cannot be used is moved aside
 * for a new one, and when no file can be had the session runs on a journal in memory. Later
 * changes of state go through add() or _update(), which write first, then refresh the pending
 * counts and emit; a failed write becomes the notice instead. `_path` and `_durable` are set only
 * while a file is in use.
 */
#include "order_journal.h"

#include "config/app_paths.h"
#include "state/journal_rows.h"
#include "state/journal_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using JournalRows::stateName;
using JournalRows::textValue;
using JournalRows::timeText;

namespace {

// The texts of journal problems. Screens look them up in the translation tables, the log keeps them
// in English; noticeTexts() lists them all, so none can be left without a translation.
const QString folderNotWritable = QStringLiteral(
    "The journal folder %1 cannot be written. Orders of this session are kept in memory only.");
const QString inUse = QStringLiteral(
    "The order journal %1 is in use by another copy of the terminal. Orders of this session are kept in memory only.");
const QString notLockable =
    QStringLiteral("The order journal %1 cannot be locked. Orders of this session are kept in memory only.");
const QString movedAside = QStringLiteral(
    "The order journal could not be opened (%1). It was moved aside to %2 and a new journal was started; nothing in "
    "it was deleted. Keep that file: it may hold orders and payments that were not sent. Give it to support, who can "
    "recover them from it.");
const QString noFreshJournal = QStringLiteral("The order journal could not be opened (%1), and a new one could not be "
                                              "started (%2). Orders of this session are kept in memory only.");
const QString notMoved = QStringLiteral(
    "The order journal could not be opened (%1) nor moved aside (%2). Orders of this session are kept in memory only.");
const QString orderNotRecorded = QStringLiteral("The order journal could not record an order: %1");
const QString stateNotRecorded = QStringLiteral("The order journal could not record the state of order %1: %2");
const QString ticketNotRecorded = QStringLiteral("The order journal could not record the ticket of order %1: %2");


// The file name in `folder` a broken journal at `path` is moved aside to, taken at `stamp`: one not used yet.
QString asideName(const QString &folder, const QString &path, const QString &stamp)
{
    // completeBaseName() drops only the last suffix: orders-demo.sqlite becomes
    // orders-demo.broken-STAMP.sqlite, or orders-demo.broken-STAMP-2.sqlite when that name is
    // taken.
    const QFileInfo info(path);
    for (int n = 1;; ++n) {
        const QString target = QDir(folder).filePath(info.completeBaseName() + QStringLiteral(".broken-") + stamp +
                                                   (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()) +
                                                   QStringLiteral(".sqlite"));
        if (!QFile::exists(target))
            return target;
    }
}

// Moves the journal at `path` to `target` with its write-ahead log, so the old file can still be
// opened as it was; what the system said when it could not.
QString moveAside(const QString &path, const QString &target)
{
    // The database goes first: if it cannot be moved, nothing else is, and it keeps its log beside
    // it. A missing database is no failure.
    if (QFile::exists(path)) {
        QFile file(path);
        if (!file.rename(target))
            return file.errorString();
    }
    // SQLite finds these files by the database's full name plus a suffix, so they take the new
    // name in the same form. A log left behind would lie beside the new journal started at `path`.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, target + suffix);
    }
    return QString();
}

} // namespace

QString JournalEntry::localReference(qint64 id)
{
    return QStringLiteral("L-") + QString::number(id);
}

bool JournalEntry::isLocalReference(const QString &text)
{
    if (!text.startsWith(QStringLiteral("L-")))
        return false;
    bool number = false;
    // Turning the number back into a reference lets only the form localReference() writes through:
    // L-42 passes, while L-042 also parses to 42 but comes back as L-42 and is refused. L-0 fails
    // on id > 0.
    const qint64 id = QStringView(text).mid(2).toLongLong(&number);
    return number && id > 0 && localReference(id) == text;
}

QString JournalNotice::filled(const QString &wording) const
{
    // In one pass, so a path holding "%2" is not taken for a place.
    QString result;
    switch (arguments.size()) {
    case 0:
        result = wording;
        break;
    case 1:
        result = wording.arg(arguments.at(0));
        break;
    default:
        result = wording.arg(arguments.at(0), arguments.at(1));
        break;
    }
    return more.isEmpty() ? result : result + QLatin1Char(' ') + more;
}

// The store asks now() each time instead of holding the clock, so a clock set later with
// setClock() also gives its time stamps.
OrderJournal::OrderJournal(QObject *parent)
    : QObject(parent)
    , _clock([] { return QDateTime::currentDateTimeUtc(); })
    , _store(std::make_unique<JournalStore>([this] { return now(); }))
{}

OrderJournal::~OrderJournal()
{
    // close() can still emit changed() here, so a connected slot may run while the journal is
    // being destroyed.
    close();
}

void OrderJournal::setClock(Clock clock)
{
    _clock = std::move(clock);
}

QDateTime OrderJournal::now() const
{
    return _clock().toUTC();
}

const QStringList &OrderJournal::noticeTexts()
{
    static const QStringList texts{folderNotWritable, inUse,         notLockable,      movedAside,       noFreshJournal,
                                   notMoved,          orderNotRecorded, stateNotRecorded, ticketNotRecorded};
    return texts;
}

QString OrderJournal::defaultFolder()
{
    return AppPaths::journalFolder();
}

QString OrderJournal::fileNameFor(const QString &serverUrl, const QString &organisation)
{
    // Organisation names are not case-sensitive on the server; addresses are compared as given
    // (they are stored normalised). The readable part is only for people looking at the folder.
    const QString key = serverUrl.trimmed() + QLatin1Char('\n') + organisation.trimmed().toLower();
    // The hash, cut to 16 hex digits, tells apart journals whose readable parts look alike. A
    // change to `key` or to the name built below leads to another file, and the orders in the old
    // one would no longer be found.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString host = QUrl(serverUrl).host();
    QString readable;
    // A run of characters other than ASCII letters and digits becomes one dash: host shop with
    // organisation My Café gives shop-my-caf- and so a file name of orders-shop-my-caf-- followed
    // by the hash.
    for (const QChar c : host + QLatin1Char('-') + organisation.trimmed().toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            readable.append(c);
        else if (!readable.endsWith(QLatin1Char('-')))
            readable.append(QLatin1Char('-'));
    }
    return QStringLiteral("orders-") + readable.left(40) + QLatin1Char('-') + QString::fromLatin1(hash) +
           QStringLiteral(".sqlite");
}

QString OrderJournal::demoFileName()
{
    return QStringLiteral("orders-demo.sqlite");
}

void OrderJournal::open(const QString &folder, const QString &fileName)
{
    close();
    _notice = JournalNotice();
    const QString path = QDir(folder).filePath(fileName);
    if (!QDir().mkpath(folder)) {
        _notice = {folderNotWritable, {QDir::toNativeSeparators(folder)}, {}};
    } else if (const std::optional<QString> reason = _lockAndOpen(path)) {
        _startAfresh(folder, path, *reason);
    }
    // A bad folder, a lock that was not granted and a file neither opened nor replaced all arrive
    // here. The lock is released because no file is used from now on. If even the memory journal
    // fails, its reason joins the notice and the journal stays closed.
    if (!isOpen()) {
        _lock.release();
        _durable = false;
        _path.clear();
        if (const std::optional<QString> memory = _store->open(JournalStore::memoryPath(), keepDays))
            _notice.more = *memory;
    }
    _refreshCounts();
    Q_EMIT changed();
}

// An empty result does not mean the journal is open: it is also returned when the lock was not
// granted, with the notice already set. A reason comes back only for a file whose lock is held,
// since open() answers it by moving the file aside, which must not happen to one another copy is
// using.
std::optional<QString> OrderJournal::_lockAndOpen(const QString &path)
{
    switch (_lock.take(path)) {
    case JournalLock::Result::held:
        break;
    case JournalLock::Result::inUse:
        _notice = {inUse, {QDir::toNativeSeparators(path)}, {}};
        return std::nullopt;
    case JournalLock::Result::notLockable:
        _notice = {notLockable, {QDir::toNativeSeparators(path)}, {}};
        return std::nullopt;
    }
    std::optional<QString> reason = _store->open(path, keepDays);
    if (!reason)
        _opened(path);
    return reason;
}

void OrderJournal::_startAfresh(const QString &folder, const QString &path, const QString &reason)
{
    const QString target = asideName(folder, path, now().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString moveError = moveAside(path, target);
    if (!moveError.isEmpty()) {
        _notice = {notMoved, {reason, moveError}, {}};
        return;
    }
    // The same path again, now free, so the next start finds the new journal under its usual name.
    // `_lock` is still held from _lockAndOpen().
    if (const std::optional<QString> fresh = _store->open(path, keepDays)) {
        _notice = {noFreshJournal, {reason, *fresh}, {}};
        return;
    }
    _opened(path);
    // Set although the new journal works, since the operator has to learn where the old file went.
    _notice = {movedAside, {reason, QDir::toNativeSeparators(target)}, {}};
}

void OrderJournal::_opened(const QString &path)
{
    _path = path;
    _durable = true;
}

bool OrderJournal::isOpen() const
{
    return _store->isOpen();
}

void OrderJournal::close()
{
    const bool wasOpen = isOpen();
    // The store closes before the lock goes, so another copy cannot take the lock while this
    // connection is still open.
    _store->close();
    _lock.release();
    _path.clear();
    _durable = false;
    _pending = JournalPending();
    if (wasOpen)
        Q_EMIT changed();
}

void OrderJournal::_fail(JournalNotice notice)
{
    _notice = std::move(notice);
    Q_EMIT changed();
}

void OrderJournal::_committed(qint64 id, EntryState state)
{
    // Counts come first, so a slot of either signal sees numbers that include this change.
    _refreshCounts();
    Q_EMIT entryChanged(id, state);
    Q_EMIT changed();
}

std::optional<qint64> OrderJournal::add(EntryState state, const OrderDraft &draft, const Json &body,
                                        const Json &fallbackBody, const JournalPayment &payment)
{
    if (!isOpen())
        return std::nullopt;
    const JournalWrite write = _store->insert(state, draft, body, fallbackBody, payment);
    if (!write.ran) {
        _fail({orderNotRecorded, {write.error}, {}});
        return std::nullopt;
    }
    _committed(write.id, state);
    return write.id;
}

bool OrderJournal::updatePayment(qint64 id, const OrderDraft &draft, const Json &body, const Json &fallbackBody,
                                 const JournalPayment &payment)
{
    // Read first, as _update() does not look at the state the entry is in. Without this check an
    // entry that has moved on would be pulled back to approved.
    const std::optional<JournalEntry> current = entry(id);
    if (!current || current->state != EntryState::approved)
        return false;
    return _update(id,
                   QStringLiteral(", draft = ?, body = ?, fallback_body = ?, payment_method = ?, paid = ?,"
                                  " approved_amount = ?, terminal_answer = ?"),
                   QList<QVariant>{JsonWrite::toText(draftToJson(draft)), JsonWrite::toText(body),
                                   JsonWrite::toText(fallbackBody)} +
                       JournalRows::paymentValues(payment),
                   EntryState::approved);
}

bool OrderJournal::_update(qint64 id, const QString &assignments, const QList<QVariant> &values, EntryState state)
{
    if (!isOpen())
        return false;
    const JournalWrite write = _store->update(id, state, assignments, values);
    if (!write.ran) {
        _fail({stateNotRecorded, {JournalEntry::localReference(id), write.error}, {}});
        return false;
    }
    // The statement ran but no entry has this id: no notice and no signal, the caller only gets
    // false.
    if (write.rows != 1)
        return false;
    _committed(id, state);
    return true;
}

bool OrderJournal::setState(qint64 id, EntryState state, const QString &error)
{
    return _update(id, QStringLiteral(", error = ?"), {textValue(error)}, state);
}

bool OrderJournal::startSending(qint64 id)
{
    // Counted on top of what insert() stored: an entry added in sending has 1, and a second try
    // makes it 2. Record this before the order goes out; if the terminal stops in between, the
    // next open() finds the entry in sending and marks it uncertain.
    return _update(id, QStringLiteral(", attempts = attempts + 1"), {}, EntryState::sending);
}

bool OrderJournal::markPlaced(qint64 id, const QString &number)
{
    // Success clears the error left by earlier tries. placed_at is not among the columns read back
    // into an entry.
    return _update(id, QStringLiteral(", number = ?, placed_at = ?, error = ''"), {textValue(number), timeText(now())},
                   EntryState::placed);
}

bool OrderJournal::markPrinted(qint64 id)
{
    if (!isOpen())
        return false;
    // The state and the pending counts stay as they are, so a success emits no signal.
    const JournalWrite write = _store->markPrinted(id);
    if (!write.ran)
        _fail({ticketNotRecorded, {JournalEntry::localReference(id), write.error}, {}});
    return write.changedOne();
}

QList<JournalEntry> OrderJournal::_select(const QString &where, const QList<QVariant> &values) const
{
    return _store->select(where, values);
}

std::optional<JournalEntry> OrderJournal::entry(qint64 id) const
{
    const QList<JournalEntry> found = _select(QStringLiteral("WHERE id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<JournalEntry> OrderJournal::entries(const QList<EntryState> &states) const
{
    if (states.isEmpty())
        return {};
    QStringList marks;
    QList<QVariant> values;
    for (EntryState state : states) {
        marks.append(QStringLiteral("?"));
        values.append(stateName(state));
    }
    return _select(QStringLiteral("WHERE state IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'), values);
}

QList<JournalEntry> OrderJournal::openEntries() const
{
    return entries({EntryState::approved, EntryState::queued, EntryState::sending, EntryState::rejected,
                    EntryState::uncertain});
}

std::optional<JournalEntry> OrderJournal::nextQueued() const
{
    // select() adds its own ORDER BY, so the oldest entry is picked in a subquery, which the index
    // on state and id can serve. With nothing queued MIN gives NULL, `id = NULL` matches no row
    // and the result is empty.
    const QList<JournalEntry> found =
        _select(QStringLiteral("WHERE id = (SELECT MIN(id) FROM orders WHERE state = ?)"), {stateName(EntryState::queued)});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

void OrderJournal::_refreshCounts()
{
    _pending = _store->pending();
}

int OrderJournal::prune()
{
    // Placed and discarded entries are not in the pending counts, so removing them needs no
    // refresh.
    return _store->prune(now().addDays(-keepDays));
}

Json OrderJournal::draftToJson(const OrderDraft &draft)
{
    return JournalRows::draftToJson(draft);
}

OrderDraft OrderJournal::draftFromJson(const Json &json)
{
    return JournalRows::draftFromJson(json);
}
