#include "order_journal.h"

#include "config/app_paths.h"
#include "domain/models.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QHash>
#include <QSysInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

namespace {

const QString memoryPath = QStringLiteral(":memory:");
const QString timeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

// Each step takes the schema from the version before it to its own number (the list index + 1);
// a journal is brought up to date one step at a time, each step in its own transaction. Steps are
// only ever appended: a released step is never changed.
const QList<QStringList> &migrations()
{
    static const QList<QStringList> steps{
        // 1: orders with their payment, and what the journal was opened for.
        {QStringLiteral("CREATE TABLE orders ("
                        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " state TEXT NOT NULL,"
                        " created_at TEXT NOT NULL,"
                        " updated_at TEXT NOT NULL,"
                        " placed_at TEXT,"
                        " draft TEXT NOT NULL,"
                        " body TEXT NOT NULL,"
                        " fallback_body TEXT NOT NULL,"
                        " payment_method TEXT NOT NULL,"
                        " paid INTEGER NOT NULL,"
                        " approved_amount REAL,"
                        " terminal_answer TEXT,"
                        " number TEXT NOT NULL DEFAULT '',"
                        " error TEXT NOT NULL DEFAULT '',"
                        " attempts INTEGER NOT NULL DEFAULT 0,"
                        " printed INTEGER NOT NULL DEFAULT 0)"),
         QStringLiteral("CREATE INDEX orders_by_state ON orders (state, id)")},
    };
    return steps;
}

const QString columns = QStringLiteral(
    "id, state, created_at, updated_at, draft, body, fallback_body, payment_method, paid, approved_amount,"
    " terminal_answer, number, error, attempts, printed");

QString stateName(EntryState state)
{
    return valueName(state);
}

EntryState stateFromName(const QString &name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<EntryState>().keyToValue(name.toLatin1().constData(), &ok);
    // An unknown state can only come from a damaged row; the operator has to look at it.
    return ok ? static_cast<EntryState>(value) : EntryState::uncertain;
}

// Text columns are NOT NULL: a null QString would bind as NULL.
QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

QString timeText(const QDateTime &moment)
{
    return moment.toUTC().toString(timeFormat);
}

QDateTime timeFrom(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, timeFormat);
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

QString jsonText(const Json &value)
{
    return QString::fromStdString(value.dump());
}

Json jsonFrom(const QString &text)
{
    Json value = Json::parse(text.toStdString(), nullptr, false);
    return value.is_discarded() ? Json() : value;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString textAt(const Json &object, const char *key)
{
    const Json *value = JsonRead::find(object, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

std::optional<QString> optionalTextAt(const Json &object, const char *key)
{
    const Json *value = JsonRead::find(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

double numberAt(const Json &object, const char *key)
{
    const Json *value = JsonRead::find(object, key);
    return value && value->is_number() ? value->get<double>() : 0.0;
}

QStringList textsAt(const Json &object, const char *key)
{
    QStringList texts;
    const Json *value = JsonRead::find(object, key);
    if (value && value->is_array()) {
        for (const Json &item : *value) {
            if (item.is_string())
                texts.append(QString::fromStdString(item.get<std::string>()));
        }
    }
    return texts;
}

Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(utf8(text));
    return list;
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
    const qint64 id = QStringView(text).mid(2).toLongLong(&number);
    return number && id > 0 && localReference(id) == text;
}

OrderJournal::OrderJournal(QObject *parent)
    : QObject(parent)
    , _clock([] { return QDateTime::currentDateTimeUtc(); })
{}

namespace {

// The journal locks this process holds. A lock file that names this process but is not among them
// was left by an earlier run that ended without removing it (a crash, a power cut) and whose
// process id the system has since given to this one: Windows reuses ids soon, and Wine starts
// every program with the same few. QLockFile takes such a file for a live holder, and the session
// would then keep its orders in memory only.
QHash<const QLockFile *, QString> &heldLocks()
{
    static QHash<const QLockFile *, QString> held;
    return held;
}

bool leftByAnEarlierRunOfThisProcessId(QLockFile &lock, const QString &lockPath)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;
    return pid == QCoreApplication::applicationPid() &&
           // Windows writes the computer's name in capitals into a lock file.
           (host.isEmpty() || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0) &&
           !heldLocks().values().contains(lockPath);
}

void release(std::unique_ptr<QLockFile> &lock)
{
    if (lock)
        heldLocks().remove(lock.get());
    lock.reset();
}

} // namespace

OrderJournal::~OrderJournal()
{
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

} // namespace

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
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString host = QUrl(serverUrl).host();
    QString readable;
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

    std::optional<QString> reason;
    if (!QDir().mkpath(folder)) {
        _notice = {folderNotWritable, {QDir::toNativeSeparators(folder)}, {}};
    } else {
        // One terminal per journal: two copies resending the same queued orders would send them twice.
        const QString lockPath = path + QStringLiteral(".lock");
        auto lock = std::make_unique<QLockFile>(lockPath);
        lock->setStaleLockTime(0); // held for the whole session; stale only when its process is gone
        bool locked = lock->tryLock(0);
        if (!locked && lock->error() == QLockFile::LockFailedError && leftByAnEarlierRunOfThisProcessId(*lock, lockPath))
            locked = lock->removeStaleLockFile() && lock->tryLock(0);
        if (locked)
            heldLocks().insert(lock.get(), lockPath);
        if (!locked) {
            _notice = {lock->error() == QLockFile::LockFailedError ? inUse : notLockable,
                       {QDir::toNativeSeparators(path)},
                       {}};
        } else {
            _lock = std::move(lock);
            reason = _tryOpen(path);
            if (!reason) {
                _path = path;
                _durable = true;
            }
        }
    }

    if (reason) {
        // Moved aside with its write-ahead log, so the old file can still be opened as it was.
        const QFileInfo info(path);
        const QString stamp = now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString target;
        for (int n = 1;; ++n) {
            target = QDir(folder).filePath(info.completeBaseName() + QStringLiteral(".broken-") + stamp +
                                           (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()) +
                                           QStringLiteral(".sqlite"));
            if (!QFile::exists(target))
                break;
        }
        QString moveError;
        if (QFile::exists(path)) {
            QFile file(path);
            if (!file.rename(target))
                moveError = file.errorString();
        }
        if (moveError.isEmpty()) {
            for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
                if (QFile::exists(path + suffix))
                    QFile::rename(path + suffix, target + suffix);
            }
            const std::optional<QString> fresh = _tryOpen(path);
            if (!fresh) {
                _path = path;
                _durable = true;
                _notice = {movedAside, {*reason, QDir::toNativeSeparators(target)}, {}};
            } else {
                _notice = {noFreshJournal, {*reason, *fresh}, {}};
            }
        } else {
            _notice = {notMoved, {*reason, moveError}, {}};
        }
    }

    if (!isOpen()) {
        release(_lock);
        _durable = false;
        _path.clear();
        if (const std::optional<QString> memory = _tryOpen(memoryPath))
            _notice.more = *memory;
    }
    _refreshCounts();
    Q_EMIT changed();
}

namespace {

// Runs `check` on a connection of its own to `path`, opened with `options`, and closes it again.
std::optional<QString> withConnection(const QString &path, const QString &options,
                                      const std::function<std::optional<QString>(QSqlDatabase &)> &check)
{
    const QString connection = QStringLiteral("order-journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<QString> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        if (!db.isValid()) {
            failure = QStringLiteral("the SQLite driver is missing");
        } else {
            db.setDatabaseName(path);
            db.setConnectOptions(options);
            if (!db.open())
                failure = db.lastError().text();
            else
                failure = check(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return failure;
}

// Whether an existing file can be used, looked at read-only: a connection that may write would
// clean up the write-ahead log of a file it cannot read, and that log may hold the last orders.
std::optional<QString> probe(const QString &path)
{
    return withConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"),
                          [](QSqlDatabase &db) -> std::optional<QString> {
                              QSqlQuery query(db);
                              if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
                                  return query.lastError().text();
                              if (query.value(0).toString() != QStringLiteral("ok"))
                                  return QStringLiteral("damaged: %1").arg(query.value(0).toString());
                              if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
                                  return query.lastError().text();
                              const int version = query.value(0).toInt();
                              if (version > OrderJournal::schemaVersion)
                                  return QStringLiteral("written by a newer version of the terminal (schema %1)")
                                      .arg(version);
                              // A file that claims the current schema but lacks its table is as
                              // unusable as a corrupt one.
                              if (version == OrderJournal::schemaVersion &&
                                  !query.exec(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM orders LIMIT 0")))
                                  return query.lastError().text();
                              return std::nullopt;
                          });
}

} // namespace

std::optional<QString> OrderJournal::_tryOpen(const QString &path)
{
    if (path != memoryPath && QFileInfo::exists(path)) {
        if (std::optional<QString> unusable = probe(path))
            return unusable;
    }

    const QString connection = QStringLiteral("order-journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        const bool opened = db.open();
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        if (!opened) {
            QSqlDatabase::removeDatabase(connection);
            return error;
        }
    }
    _connection = connection;
    if (std::optional<QString> failure = _prepare(path == memoryPath)) {
        _closeDatabase();
        return failure;
    }
    prune();
    return std::nullopt;
}

std::optional<QString> OrderJournal::_prepare(bool inMemory)
{
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return query.lastError().text();
    const QString mode = query.value(0).toString().toLower();
    if (!inMemory && mode != QStringLiteral("wal"))
        return QStringLiteral("write-ahead logging is not available (%1)").arg(mode);
    // Every commit reaches the disk before the terminal acts on it.
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return query.lastError().text();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError().text();
    const int version = query.value(0).toInt();
    if (version > schemaVersion)
        return QStringLiteral("written by a newer version of the terminal (schema %1)").arg(version);

    for (int step = version; step < schemaVersion; ++step) {
        if (!db.transaction())
            return db.lastError().text();
        bool done = true;
        for (const QString &statement : migrations().at(step))
            done = done && query.exec(statement);
        done = done && query.exec(QStringLiteral("PRAGMA user_version=%1").arg(step + 1));
        if (!done) {
            const QString error = query.lastError().text();
            db.rollback();
            return error;
        }
        if (!db.commit())
            return db.lastError().text();
    }

    // The terminal stopped while these were on their way: whether the server has them is unknown.
    query.prepare(QStringLiteral("UPDATE orders SET state = ?, updated_at = ?, error = ? WHERE state = ?"));
    query.addBindValue(stateName(EntryState::uncertain));
    query.addBindValue(timeText(now()));
    query.addBindValue(QStringLiteral("The terminal stopped while the order was being sent; it may have "
                                      "reached the server."));
    query.addBindValue(stateName(EntryState::sending));
    if (!query.exec())
        return query.lastError().text();
    return std::nullopt;
}

void OrderJournal::_closeDatabase()
{
    if (_connection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(_connection);
    _connection.clear();
}

void OrderJournal::close()
{
    const bool wasOpen = isOpen();
    _closeDatabase();
    release(_lock);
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

std::optional<qint64> OrderJournal::add(EntryState state, const OrderDraft &draft, const Json &body,
                                        const Json &fallbackBody, const JournalPayment &payment)
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("INSERT INTO orders (state, created_at, updated_at, draft, body, fallback_body,"
                                 " payment_method, paid, approved_amount, terminal_answer, attempts)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString stamp = timeText(now());
    query.addBindValue(stateName(state));
    query.addBindValue(stamp);
    query.addBindValue(stamp);
    query.addBindValue(jsonText(draftToJson(draft)));
    query.addBindValue(jsonText(body));
    query.addBindValue(jsonText(fallbackBody));
    query.addBindValue(textValue(payment.method));
    query.addBindValue(payment.paid ? 1 : 0);
    query.addBindValue(payment.approvedAmount ? QVariant(*payment.approvedAmount) : QVariant(QMetaType(QMetaType::Double)));
    query.addBindValue(payment.terminalAnswer ? QVariant(jsonText(*payment.terminalAnswer))
                                              : QVariant(QMetaType(QMetaType::QString)));
    query.addBindValue(state == EntryState::sending ? 1 : 0);
    if (!query.exec()) {
        _fail({orderNotRecorded, {query.lastError().text()}, {}});
        return std::nullopt;
    }
    const qint64 id = query.lastInsertId().toLongLong();
    _refreshCounts();
    Q_EMIT entryChanged(id, state);
    Q_EMIT changed();
    return id;
}

bool OrderJournal::updatePayment(qint64 id, const OrderDraft &draft, const Json &body, const Json &fallbackBody,
                                 const JournalPayment &payment)
{
    const std::optional<JournalEntry> current = entry(id);
    if (!current || current->state != EntryState::approved)
        return false;
    return _update(id,
                   QStringLiteral(", draft = ?, body = ?, fallback_body = ?, payment_method = ?, paid = ?,"
                                  " approved_amount = ?, terminal_answer = ?"),
                   {jsonText(draftToJson(draft)), jsonText(body), jsonText(fallbackBody), textValue(payment.method),
                    payment.paid ? 1 : 0,
                    payment.approvedAmount ? QVariant(*payment.approvedAmount) : QVariant(QMetaType(QMetaType::Double)),
                    payment.terminalAnswer ? QVariant(jsonText(*payment.terminalAnswer))
                                           : QVariant(QMetaType(QMetaType::QString))},
                   EntryState::approved);
}

bool OrderJournal::_update(qint64 id, const QString &assignments, const QList<QVariant> &values, EntryState state)
{
    if (!isOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("UPDATE orders SET state = ?, updated_at = ?") + assignments +
                  QStringLiteral(" WHERE id = ?"));
    query.addBindValue(stateName(state));
    query.addBindValue(timeText(now()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(id);
    if (!query.exec()) {
        _fail({stateNotRecorded, {JournalEntry::localReference(id), query.lastError().text()}, {}});
        return false;
    }
    if (query.numRowsAffected() != 1)
        return false;
    _refreshCounts();
    Q_EMIT entryChanged(id, state);
    Q_EMIT changed();
    return true;
}

bool OrderJournal::setState(qint64 id, EntryState state, const QString &error)
{
    return _update(id, QStringLiteral(", error = ?"), {textValue(error)}, state);
}

bool OrderJournal::startSending(qint64 id)
{
    return _update(id, QStringLiteral(", attempts = attempts + 1"), {}, EntryState::sending);
}

bool OrderJournal::markPlaced(qint64 id, const QString &number)
{
    return _update(id, QStringLiteral(", number = ?, placed_at = ?, error = ''"), {textValue(number), timeText(now())},
                   EntryState::placed);
}

bool OrderJournal::markPrinted(qint64 id)
{
    if (!isOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    // Not a change of the order or its payment: it need not wait for the disk (it survives a crash
    // of the terminal all the same, and reaches the disk with the next durable commit).
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    query.prepare(QStringLiteral("UPDATE orders SET printed = 1 WHERE id = ?"));
    query.addBindValue(id);
    const bool done = query.exec();
    const QString error = query.lastError().text();
    const bool changed = done && query.numRowsAffected() == 1;
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    if (!done)
        _fail({ticketNotRecorded, {JournalEntry::localReference(id), error}, {}});
    return changed;
}

QList<JournalEntry> OrderJournal::_select(const QString &where, const QList<QVariant> &values) const
{
    QList<JournalEntry> list;
    if (!isOpen())
        return list;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM orders ") + where +
                  QStringLiteral(" ORDER BY id"));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return list;
    while (query.next()) {
        JournalEntry entry;
        entry.id = query.value(0).toLongLong();
        entry.state = stateFromName(query.value(1).toString());
        entry.createdAt = timeFrom(query.value(2).toString());
        entry.updatedAt = timeFrom(query.value(3).toString());
        entry.draft = draftFromJson(jsonFrom(query.value(4).toString()));
        entry.body = jsonFrom(query.value(5).toString());
        entry.fallbackBody = jsonFrom(query.value(6).toString());
        entry.payment.method = query.value(7).toString();
        entry.payment.paid = query.value(8).toInt() != 0;
        if (!query.isNull(9))
            entry.payment.approvedAmount = query.value(9).toDouble();
        if (!query.isNull(10))
            entry.payment.terminalAnswer = jsonFrom(query.value(10).toString());
        entry.number = query.value(11).toString();
        entry.error = query.value(12).toString();
        entry.attempts = query.value(13).toInt();
        entry.printed = query.value(14).toInt() != 0;
        list.append(std::move(entry));
    }
    return list;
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
    const QList<JournalEntry> found =
        _select(QStringLiteral("WHERE id = (SELECT MIN(id) FROM orders WHERE state = ?)"), {stateName(EntryState::queued)});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

void OrderJournal::_refreshCounts()
{
    _pending = JournalPending();
    if (!isOpen())
        return;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT state, paid, COUNT(*) FROM orders"
                                   " WHERE state NOT IN ('placed', 'discarded') GROUP BY state, paid")))
        return;
    while (query.next()) {
        const EntryState state = stateFromName(query.value(0).toString());
        const bool paid = query.value(1).toInt() != 0;
        const int count = query.value(2).toInt();
        switch (state) {
        case EntryState::approved:
            _pending.approved += count;
            _pending.paidUnplaced += count;
            break;
        case EntryState::sending:
            _pending.sending += count;
            _pending.queued += count;
            break;
        case EntryState::queued:
            _pending.queued += count;
            break;
        case EntryState::rejected:
            _pending.rejected += count;
            if (paid)
                _pending.paidUnplaced += count;
            break;
        case EntryState::uncertain:
            _pending.uncertain += count;
            // Money was taken for it as surely as for an approved payment; whether the order got
            // through is what the operator has to find out.
            if (paid) {
                _pending.paidUnplaced += count;
                _pending.paidUncertain += count;
            }
            break;
        case EntryState::placed:
        case EntryState::discarded:
            break;
        }
    }
}

int OrderJournal::prune()
{
    if (!isOpen())
        return 0;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("DELETE FROM orders WHERE state IN (?, ?) AND updated_at < ?"));
    query.addBindValue(stateName(EntryState::placed));
    query.addBindValue(stateName(EntryState::discarded));
    query.addBindValue(timeText(now().addDays(-keepDays)));
    if (!query.exec())
        return 0;
    return query.numRowsAffected();
}

Json OrderJournal::draftToJson(const OrderDraft &draft)
{
    Json json = Json::object();
    json["service"] = utf8(valueName(draft.service));
    json["subtotal"] = draft.subtotal;
    json["discount"] = draft.discount;
    json["extraCharge"] = draft.extraCharge;
    json["tips"] = draft.tips;
    json["total"] = draft.total;
    json["paymentMethod"] = utf8(draft.paymentMethod);
    json["paid"] = draft.paid;
    json["customerName"] = utf8(draft.customerName);
    json["phone"] = utf8(draft.phone);
    json["address"] = utf8(draft.address);
    json["note"] = utf8(draft.note);
    json["tableName"] = draft.tableName ? Json(utf8(*draft.tableName)) : Json();
    Json lines = Json::array();
    for (const OrderDraftLine &line : draft.lines) {
        Json item = Json::object();
        item["productId"] = utf8(line.productId);
        item["name"] = utf8(line.name);
        item["qty"] = line.qty;
        item["unitPrice"] = line.unitPrice;
        item["sizeId"] = line.sizeId ? Json(utf8(*line.sizeId)) : Json();
        item["size"] = utf8(line.size);
        item["added"] = textList(line.added);
        item["removed"] = textList(line.removed);
        item["note"] = utf8(line.note);
        lines.push_back(std::move(item));
    }
    json["lines"] = std::move(lines);
    if (!draft.shares.isEmpty()) {
        Json shares = Json::array();
        for (const PaymentShare &share : draft.shares)
            shares.push_back(Json{{"method", utf8(share.method)}, {"amount", share.amount}});
        json["shares"] = std::move(shares);
    }
    return json;
}

OrderDraft OrderJournal::draftFromJson(const Json &json)
{
    OrderDraft draft;
    if (!json.is_object())
        return draft;
    bool known = false;
    const int service = QMetaEnum::fromType<ServiceType>().keyToValue(textAt(json, "service").toLatin1().constData(), &known);
    draft.service = known ? static_cast<ServiceType>(service) : ServiceType::takeaway;
    draft.subtotal = numberAt(json, "subtotal");
    draft.discount = numberAt(json, "discount");
    draft.extraCharge = numberAt(json, "extraCharge");
    draft.tips = numberAt(json, "tips");
    draft.total = numberAt(json, "total");
    draft.paymentMethod = textAt(json, "paymentMethod");
    const Json *paid = JsonRead::find(json, "paid");
    draft.paid = paid && paid->is_boolean() && paid->get<bool>();
    draft.customerName = textAt(json, "customerName");
    draft.phone = textAt(json, "phone");
    draft.address = textAt(json, "address");
    draft.note = textAt(json, "note");
    draft.tableName = optionalTextAt(json, "tableName");
    const Json *lines = JsonRead::find(json, "lines");
    if (lines && lines->is_array()) {
        for (const Json &item : *lines) {
            if (!item.is_object())
                continue;
            OrderDraftLine line;
            line.productId = textAt(item, "productId");
            line.name = textAt(item, "name");
            const Json *qty = JsonRead::find(item, "qty");
            line.qty = qty && qty->is_number_integer() ? qty->get<int>() : 0;
            line.unitPrice = numberAt(item, "unitPrice");
            line.sizeId = optionalTextAt(item, "sizeId");
            line.size = textAt(item, "size");
            line.added = textsAt(item, "added");
            line.removed = textsAt(item, "removed");
            line.note = textAt(item, "note");
            draft.lines.append(std::move(line));
        }
    }
    const Json *shares = JsonRead::find(json, "shares");
    if (shares && shares->is_array()) {
        for (const Json &item : *shares) {
            if (item.is_object())
                draft.shares.append(PaymentShare{textAt(item, "method"), numberAt(item, "amount")});
        }
    }
    return draft;
}
