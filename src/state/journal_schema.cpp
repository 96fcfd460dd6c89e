#include "journal_schema.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <functional>

namespace JournalSchema {

namespace {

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

QString newerVersion(int found)
{
    return QStringLiteral("written by a newer version of the terminal (schema %1)").arg(found);
}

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

std::optional<QString> checkFile(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return query.lastError().text();
    if (query.value(0).toString() != QStringLiteral("ok"))
        return QStringLiteral("damaged: %1").arg(query.value(0).toString());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError().text();
    const int found = query.value(0).toInt();
    if (found > version)
        return newerVersion(found);
    // A file that claims the current schema but lacks its table is as unusable as a corrupt one.
    if (found == version &&
        !query.exec(QStringLiteral("SELECT ") + entryColumns() + QStringLiteral(" FROM orders LIMIT 0")))
        return query.lastError().text();
    return std::nullopt;
}

std::optional<QString> migrate(QSqlDatabase &db, QSqlQuery &query, int from)
{
    for (int step = from; step < version; ++step) {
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
    return std::nullopt;
}

} // namespace

const QString &entryColumns()
{
    static const QString columns = QStringLiteral(
        "id, state, created_at, updated_at, draft, body, fallback_body, payment_method, paid, approved_amount,"
        " terminal_answer, number, error, attempts, printed");
    return columns;
}

std::optional<QString> probe(const QString &path)
{
    // Read-only: a connection that may write would clean up the write-ahead log of a file it
    // cannot read, and that log may hold the last orders.
    return withConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"), checkFile);
}

std::optional<QString> prepare(QSqlDatabase &db, bool inMemory)
{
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
    const int found = query.value(0).toInt();
    if (found > version)
        return newerVersion(found);
    return migrate(db, query, found);
}

} // namespace JournalSchema
