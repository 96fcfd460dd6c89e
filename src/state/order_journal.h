#pragma once

// The terminal's own durable record of the orders it places and the payments it takes. Every
// order is written here before it is sent, every change of its state is committed to disk before
// the terminal acts on it, and a card approval is written the moment it arrives. When the terminal
// crashes or the back office cannot be reached, this is what is left to finish the order from.

#include "api/json_readers.h"
#include "domain/cart.h"
#include "state/journal_lock.h"
#include "state/journal_schema.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class JournalStore;

namespace Journal {
Q_NAMESPACE
// approved: a card payment was taken; its order has not been handed over for sending yet.
// queued: the server could not be reached; the order waits to be sent.
// sending: on its way; a journal opened with an entry in this state had the terminal stop mid-way.
// placed: the server took it and gave its number.
// rejected: the server answered with an error; not sent again on its own.
// uncertain: the request may have reached the server (no answer in time, connection lost after
//            sending); only the operator decides whether to send it again.
// discarded: the operator gave it up; kept for the record, pruned like placed ones.
enum class EntryState { approved, queued, sending, placed, rejected, uncertain, discarded };
Q_ENUM_NS(EntryState)
} // namespace Journal
using Journal::EntryState;

// How the order was paid.
struct JournalPayment
{
    QString method; // "Cash", "Card", "Pay by link", "Unpaid"
    bool paid = false;
    // Card payments: the amount the card terminal (or the operator, for a stand-alone machine)
    // approved, and the card terminal's answer as it came (none when confirmed by hand).
    std::optional<double> approvedAmount;
    std::optional<Json> terminalAnswer;
};

struct JournalEntry
{
    qint64 id = 0;
    EntryState state = EntryState::queued;
    QDateTime createdAt; // UTC
    QDateTime updatedAt; // UTC
    OrderDraft draft;
    // What is posted, exactly as it was built when the order was taken (null for the demo source).
    Json body;
    Json fallbackBody;
    JournalPayment payment;
    QString number; // the server's number once placed
    QString error;  // the text of the last failure
    int attempts = 0;
    bool printed = false; // the kitchen ticket went to the agent

    // What stands in for the number on a ticket printed before the server gave one: "L-<id>".
    QString reference() const { return localReference(id); }
    static QString localReference(qint64 id);
    // True for a local reference: what placing gives for an order kept to be sent later.
    static bool isLocalReference(const QString &text);
};

// What would stay behind in the journal if the session ended now.
struct JournalPending
{
    int queued = 0;       // waiting to be sent (sending included)
    int sending = 0;      // of those, on their way now
    int uncertain = 0;    // may or may not be on the server
    int rejected = 0;     // refused by the server
    // Paid without a confirmed order on the server: approved, or refused or unconfirmed after payment.
    int paidUnplaced = 0;
    int approved = 0;      // of those, approved payments whose order was never handed over
    int paidUncertain = 0; // of those, orders that may or may not be on the server

    bool any() const { return queued > 0 || uncertain > 0 || rejected > 0 || paidUnplaced > 0; }
};

// What the operator is told of a journal that could not be used as it should: an English text with
// %1-style places (the key of its translation) and what fills them, which are file paths and the
// database's own words and stay as they are in every language.
struct JournalNotice
{
    QString text;
    QStringList arguments;
    // The database's words when not even a journal in memory could be prepared, added at the end.
    QString more;

    bool isEmpty() const { return text.isEmpty(); }
    // `wording` (the text or its translation) with the places filled.
    QString filled(const QString &wording) const;
    QString english() const { return filled(text); }
    bool operator==(const JournalNotice &) const = default;
};

class OrderJournal : public QObject
{
    Q_OBJECT
    // Orders waiting to be sent: the header's indicator.
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY changed)
    // Orders that need the operator: approved payments without an order, rejected, uncertain.
    Q_PROPERTY(int attentionCount READ attentionCount NOTIFY changed)
    Q_PROPERTY(int paidUnplacedCount READ paidUnplacedCount NOTIFY changed)
    // Set when the journal file had to be moved aside or could not be used; empty otherwise.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    // False while entries live in memory only (no usable file).
    Q_PROPERTY(bool durable READ durable NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;
    static constexpr int keepDays = 30;
    static constexpr int schemaVersion = JournalSchema::version;

    explicit OrderJournal(QObject *parent = nullptr);
    ~OrderJournal() override;

    // The clock for time stamps and pruning; the system's UTC time unless a test sets its own.
    void setClock(Clock clock);
    QDateTime now() const;

    // Opens `fileName` in `folder`, closing the journal open before. Never fails: a file that cannot
    // be used (corrupt, locked, unreadable, from a newer version) is moved aside, untouched, and a
    // fresh one is started; when even that fails the entries are kept in memory. problem() tells
    // which. Entries caught mid-send by a crash become uncertain; placed and discarded entries older
    // than keepDays are pruned.
    void open(const QString &folder, const QString &fileName);
    void close();
    bool isOpen() const;
    bool durable() const { return _durable; }
    QString filePath() const { return _path; }
    QString problem() const { return _notice.english(); }
    // The same, for a screen to put in its language.
    const JournalNotice &problemNotice() const { return _notice; }
    // Every text a problem can be told with, English; each has a translation.
    static const QStringList &noticeTexts();

    // The per-user data folder's journal folder.
    static QString defaultFolder();
    // One file per back-office server and organisation; the demo has its own.
    static QString fileNameFor(const QString &serverUrl, const QString &organisation);
    static QString demoFileName();

    // Writes. Each change of an order's state is committed durably (WAL, synchronous=FULL) before it
    // returns; none or false when it failed, and problem() then says why. An entry added as sending
    // counts as one attempt.
    std::optional<qint64> add(EntryState state, const OrderDraft &draft, const Json &body, const Json &fallbackBody,
                              const JournalPayment &payment);
    bool setState(qint64 id, EntryState state, const QString &error = QString());
    // A payment taken in shares grew by one: the approved entry's order and payment are replaced.
    // False for an entry that is not approved (any more).
    bool updatePayment(qint64 id, const OrderDraft &draft, const Json &body, const Json &fallbackBody,
                       const JournalPayment &payment);
    // sending, one more attempt.
    bool startSending(qint64 id);
    bool markPlaced(qint64 id, const QString &number);
    // The kitchen ticket went out; the one write that does not wait for the disk.
    bool markPrinted(qint64 id);

    std::optional<JournalEntry> entry(qint64 id) const;
    // Entries in the given states, oldest first.
    QList<JournalEntry> entries(const QList<EntryState> &states) const;
    // Every entry that is neither placed nor discarded, oldest first.
    QList<JournalEntry> openEntries() const;
    std::optional<JournalEntry> nextQueued() const;
    JournalPending pending() const { return _pending; }
    int waitingCount() const { return _pending.queued; }
    // Waiting, not on their way yet: what a new order has to queue behind.
    int queuedCount() const { return _pending.queued - _pending.sending; }
    int attentionCount() const { return _pending.uncertain + _pending.rejected + _pending.approved; }
    int paidUnplacedCount() const { return _pending.paidUnplaced; }

    // Removes placed and discarded entries older than keepDays; the number removed.
    int prune();

    // The draft as stored, and back; unknown or missing fields take their defaults.
    static Json draftToJson(const OrderDraft &draft);
    static OrderDraft draftFromJson(const Json &json);

Q_SIGNALS:
    void changed();
    // After the change was committed.
    void entryChanged(qint64 id, Journal::EntryState state);

private:
    // Locks the journal at `path` and opens it; the reason when the file cannot be used (none
    // also when the lock is held elsewhere: that file is left alone).
    std::optional<QString> _lockAndOpen(const QString &path);
    // Moves the unusable file aside and starts a fresh journal in its place.
    void _startAfresh(const QString &folder, const QString &path, const QString &reason);
    void _opened(const QString &path);
    bool _update(qint64 id, const QString &assignments, const QList<QVariant> &values, EntryState state);
    void _committed(qint64 id, EntryState state);
    void _refreshCounts();
    void _fail(JournalNotice notice);
    QList<JournalEntry> _select(const QString &where, const QList<QVariant> &values) const;

    Clock _clock;
    std::unique_ptr<JournalStore> _store;
    JournalLock _lock;
    QString _path;
    JournalNotice _notice;
    bool _durable = false;
    JournalPending _pending;
};
