#pragma once

// The entries of one journal database: its connection, the rows written and changed, the entries
// read back and counted. It knows no notices or signals; OrderJournal tells the operator and the
// screens what a write did.

#include "state/order_journal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// What one statement did: ran or failed (why in `error`), the rows it changed, the row it added.
struct JournalWrite
{
    bool ran = false;
    int rows = 0;
    qint64 id = 0;
    QString error;

    bool changedOne() const { return ran && rows == 1; }
};

class JournalStore
{
public:
    static const QString &memoryPath();

    // `now` gives the time stamps, in UTC.
    explicit JournalStore(std::function<QDateTime()> now);
    ~JournalStore();
    JournalStore(const JournalStore &) = delete;
    JournalStore &operator=(const JournalStore &) = delete;

    // Opens and prepares the database at `path` (or memoryPath()); the reason when it cannot be
    // used. Entries caught mid-send become uncertain; old placed and discarded ones are pruned.
    std::optional<QString> open(const QString &path, int keepDays);
    void close();
    bool isOpen() const { return !_connection.isEmpty(); }

    JournalWrite insert(EntryState state, const OrderDraft &draft, const Json &body, const Json &fallbackBody,
                        const JournalPayment &payment);
    // Sets the state and the update time, plus `assignments` (", column = ?, ...") with `values`.
    JournalWrite update(qint64 id, EntryState state, const QString &assignments, const QList<QVariant> &values);
    JournalWrite markPrinted(qint64 id);

    // The entries matching `where` (with its `values`), oldest first.
    QList<JournalEntry> select(const QString &where, const QList<QVariant> &values) const;
    JournalPending pending() const;
    // Removes placed and discarded entries last changed before `before`; the number removed.
    int prune(const QDateTime &before);

private:
    std::optional<QString> _openConnection(const QString &path);
    std::optional<QString> _markInterruptedSends();

    std::function<QDateTime()> _now;
    QString _connection;
};
