/*
 * Runs the SQL of one journal database over a named Qt connection. open() probes an existing file,
 * connects, prepares the schema, settles sends that were cut short and prunes. After that the
 * methods fetch the connection by the name in `_connection`, which is empty while the store is
 * closed. Writes report through JournalWrite, while reads give an empty result when the store is
 * closed or the query fails. Handles and queries have to be gone before their connection is
 * removed, which is why some sit in blocks or are reset by hand.
 */
#include "journal_store.h"

#include "state/journal_rows.h"
#include "state/journal_schema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace JournalRows;

namespace {

// `query` comes by reference, so in ran(query, query.exec()) the row count and error are read
// after the statement ran, whatever order the arguments are evaluated in. A statement that matched
// no row still counts as run, with 0 rows.
JournalWrite ran(const QSqlQuery &query, bool done)
{
    JournalWrite write;
    write.ran = done;
    if (done)
        write.rows = query.numRowsAffected();
    else
        write.error = query.lastError().text();
    return write;
}

// Adds the pending counts of `count` entries in `state`, paid or not.
void tally(JournalPending &pending, EntryState state, bool paid, int count)
{
    // The counts overlap and must not be summed: one entry in sending and two queued give sending
    // 1 and queued 3, and a paid uncertain one adds to uncertain, paidUnplaced and paidUncertain
    // alike.
    switch (state) {
    case EntryState::approved:
        pending.approved += count;
        // Counted as paid whatever the `paid` column says.
        pending.paidUnplaced += count;
        break;
    case EntryState::sending:
        pending.sending += count;
        pending.queued += count;
        break;
    case EntryState::queued:
        pending.queued += count;
        break;
    case EntryState::rejected:
        pending.rejected += count;
        if (paid)
            pending.paidUnplaced += count;
        break;
    case EntryState::uncertain:
        pending.uncertain += count;
        // Money was taken for it as surely as for an approved payment; whether the order got
        // through is what the operator has to find out.
        if (paid) {
            pending.paidUnplaced += count;
            pending.paidUncertain += count;
        }
        break;
    case EntryState::placed:
    case EntryState::discarded:
        break;
    }
}

} // namespace

const QString &JournalStore::memoryPath()
{
    // SQLite's own name for a database in memory; its content is gone once the connection closes.
    static const QString path = QStringLiteral(":memory:");
    return path;
}

JournalStore::JournalStore(std::function<QDateTime()> now)
    : _now(std::move(now))
{}

JournalStore::~JournalStore()
{
    close();
}

std::optional<QString> JournalStore::open(const QString &path, int keepDays)
{
    close();
    // A file that is not there yet is left to the connection below, which creates it; the
    // read-only probe could not.
    if (path != memoryPath() && QFileInfo::exists(path)) {
        if (std::optional<QString> unusable = JournalSchema::probe(path))
            return unusable;
    }
    if (std::optional<QString> failure = _openConnection(path))
        return failure;
    QSqlDatabase db = QSqlDatabase::database(_connection, false);
    std::optional<QString> failure = JournalSchema::prepare(db, path == memoryPath());
    if (!failure)
        failure = _markInterruptedSends();
    if (failure) {
        // This handle is let go first, because close() removes the connection and Qt warns of one
        // still in use.
        db = QSqlDatabase();
        close();
        return failure;
    }
    prune(_now().addDays(-keepDays));
    return std::nullopt;
}

std::optional<QString> JournalStore::_openConnection(const QString &path)
{
    // Qt keeps connections in one table by name, and adding a name again replaces the earlier
    // connection, so each open gets a fresh name.
    const QString connection = QStringLiteral("order-journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        const bool opened = db.open();
        // The error is copied out before the handle is dropped, and the handle dropped before
        // removeDatabase(). `_connection` is set only after a successful open, so isOpen() stays
        // false on failure.
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        if (!opened) {
            QSqlDatabase::removeDatabase(connection);
            return error;
        }
    }
    _connection = connection;
    return std::nullopt;
}

std::optional<QString> JournalStore::_markInterruptedSends()
{
    // The terminal stopped while these were on their way: whether the server has them is unknown.
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("UPDATE orders SET state = ?, updated_at = ?, error = ? WHERE state = ?"));
    query.addBindValue(stateName(EntryState::uncertain));
    query.addBindValue(timeText(_now()));
    query.addBindValue(QStringLiteral("The terminal stopped while the order was being sent; it may have "
                                      "reached the server."));
    query.addBindValue(stateName(EntryState::sending));
    if (!query.exec())
        return query.lastError().text();
    return std::nullopt;
}

void JournalStore::close()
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

JournalWrite JournalStore::insert(EntryState state, const OrderDraft &draft, const Json &body,
                                  const Json &fallbackBody, const JournalPayment &payment)
{
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("INSERT INTO orders (state, created_at, updated_at, draft, body, fallback_body,"
                                 " payment_method, paid, approved_amount, terminal_answer, attempts)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString stamp = timeText(_now());
    query.addBindValue(stateName(state));
    query.addBindValue(stamp);
    query.addBindValue(stamp);
    query.addBindValue(JsonWrite::toText(draftToJson(draft)));
    query.addBindValue(JsonWrite::toText(body));
    query.addBindValue(JsonWrite::toText(fallbackBody));
    for (const QVariant &value : paymentValues(payment))
        query.addBindValue(value);
    // An entry added in sending is on its first attempt; one added in another state gets its first
    // from startSending().
    query.addBindValue(state == EntryState::sending ? 1 : 0);
    JournalWrite write = ran(query, query.exec());
    if (write.ran)
        write.id = query.lastInsertId().toLongLong();
    return write;
}

JournalWrite JournalStore::update(qint64 id, EntryState state, const QString &assignments,
                                  const QList<QVariant> &values)
{
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    // `assignments` goes into the SQL as it is, so it must be fixed text with its own leading
    // comma and one ? per value. For ", error = ?" the bound values are state, time, error text
    // and id, in that order.
    query.prepare(QStringLiteral("UPDATE orders SET state = ?, updated_at = ?") + assignments +
                  QStringLiteral(" WHERE id = ?"));
    query.addBindValue(stateName(state));
    query.addBindValue(timeText(_now()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(id);
    return ran(query, query.exec());
}

JournalWrite JournalStore::markPrinted(qint64 id)
{
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    // Not a change of the order or its payment: it need not wait for the disk (it survives a crash
    // of the terminal all the same, and reaches the disk with the next durable commit).
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    query.prepare(QStringLiteral("UPDATE orders SET printed = 1 WHERE id = ?"));
    query.addBindValue(id);
    // The result is copied here because the next exec() on the same query replaces it. Full
    // syncing is asked for again whether or not the update worked.
    const JournalWrite write = ran(query, query.exec());
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return write;
}

QList<JournalEntry> JournalStore::select(const QString &where, const QList<QVariant> &values) const
{
    QList<JournalEntry> list;
    if (!isOpen())
        return list;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.setForwardOnly(true);
    // `where` must not bring its own ORDER BY or LIMIT, since the ordering is added after it.
    query.prepare(QStringLiteral("SELECT ") + JournalSchema::entryColumns() + QStringLiteral(" FROM orders ") + where +
                  QStringLiteral(" ORDER BY id"));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return list;
    while (query.next())
        list.append(entryFrom(query));
    return list;
}

JournalPending JournalStore::pending() const
{
    JournalPending pending;
    if (!isOpen())
        return pending;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT state, paid, COUNT(*) FROM orders"
                                   " WHERE state NOT IN ('placed', 'discarded') GROUP BY state, paid")))
        return pending;
    while (query.next())
        tally(pending, stateFromName(query.value(0).toString()), query.value(1).toInt() != 0, query.value(2).toInt());
    return pending;
}

int JournalStore::prune(const QDateTime &before)
{
    if (!isOpen())
        return 0;
    QSqlQuery query(QSqlDatabase::database(_connection, false));
    query.prepare(QStringLiteral("DELETE FROM orders WHERE state IN (?, ?) AND updated_at < ?"));
    query.addBindValue(stateName(EntryState::placed));
    query.addBindValue(stateName(EntryState::discarded));
    // Both sides of the comparison are timeText() output, so comparing text compares times. An
    // entry last changed exactly at `before` stays.
    query.addBindValue(timeText(before));
    if (!query.exec())
        return 0;
    return query.numRowsAffected();
}
