#pragma once

#include "config/app_config.h"
#include "data/pos_repository.h"
#include "domain/cart.h"
#include "state/journal_folder.h"
#include "state/order_journal.h"
#include "state/session_journal.h"
#include "state/session_data.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

class SessionKeeper;
class TicketPrinter;

// The basket as it stood when a payment was asked for: the order that payment pays for, and the
// basket lines it takes out of the basket once placed.
struct BasketSnapshot
{
    OrderDraft draft;
    QList<CartLine> lines;
};

// The way every order leaves the terminal: journaled durably first, then sent to the back office;
// what cannot get through waits in the journal and is sent again, oldest first, when the server
// answers again or every resend interval. Tickets are printed when an order is kept (placed or
// queued), and its lines leave the basket only then.
class OrderOutbox : public QObject
{
    Q_OBJECT

public:
    // How often orders waiting for the back office are tried again while some wait.
    static constexpr std::chrono::milliseconds defaultResendInterval{30000};

    // Each must outlive the outbox.
    OrderOutbox(SessionKeeper &session, AppConfig &config, Cart &cart, TicketPrinter &printer,
                QObject *parent = nullptr);
    ~OrderOutbox() override;

    OrderJournal &journal() { return *_journal; }
    const OrderJournal &journal() const { return *_journal; }
    // The session's journal file, the terminal's other journals, and what went wrong with any.
    SessionJournal &journals() { return _journals; }
    JournalFolder &otherJournals() { return _journals.otherJournals(); }
    const QString &journalFileName() const { return _journals.fileName(); }
    const QList<JournalNotice> &journalNotices() const { return _journals.notices(); }
    QList<JournalNotice> unseenJournalNotices() const { return _journals.unseenNotices(); }
    void markJournalNoticesSeen() { _journals.markNoticesSeen(); }
    void setJournalFolder(QString folder) { _journals.setFolder(std::move(folder)); }
    QString journalFolder() const { return _journals.folder(); }
    void setResendInterval(std::chrono::milliseconds interval);

    // A session in `mode` starts: its journal is opened (see SessionJournal). close() at its end keeps
    // what was not sent for the next session with that server and organisation.
    void open(SessionMode mode);
    void close();

    // Journals the basket as an order and sends it. Gives the server's number; or, when the back
    // office cannot be reached, queues the order, prints its kitchen ticket with the local reference,
    // gives that reference and announces orderQueued(). Throws when the server refuses it (the basket
    // is kept) and when it may or may not have arrived (UncertainOrderError; the order waits in the
    // journal for the operator, the basket is cleared of it).
    QCoro::Task<QString> placeOrder(bool paid, QString paymentMethod);
    // Journals a payment taken for `basket` as approved (paid, no order yet); its entry, none when the
    // journal cannot record it. The basket's lines leave the basket when its order is kept.
    std::optional<qint64> recordPayment(const BasketSnapshot &basket, JournalPayment payment);
    // Writes an approved entry's order and payment again (a divided bill with one share more).
    bool updatePayment(qint64 entryId, const OrderDraft &draft, JournalPayment payment);
    // Places the order of an approved payment (of this run or one left by an earlier run) without
    // charging again; outcomes as placeOrder. After a rejection it may be called again. An order that
    // may already be on the server is refused: the operator settles it in the queue.
    QCoro::Task<QString> placeApprovedOrder(qint64 entryId);
    // The operator's "Send again" for a rejected, uncertain or waiting order, or an approved payment.
    QCoro::Task<QString> sendAgain(qint64 entryId);
    // The operator's "It is there": the server has the order under `number`; nothing is sent.
    bool confirmPlaced(qint64 entryId, QString number);
    // Gives an order up (kept in the journal as discarded).
    bool discardEntry(qint64 entryId);
    // The same for an entry of another journal; it is never sent from here.
    bool discardOtherEntry(const QString &fileName, qint64 entryId);
    // Prints the tickets of an entry of another journal with its local reference; false when the
    // agent is not connected or the entry is not known.
    bool printOtherEntry(const QString &fileName, qint64 entryId);
    // Sends the waiting orders, oldest first, one at a time, until one cannot get through.
    QCoro::Task<void> resendQueued();
    // Starts a round of resending unless one runs (then it goes on with whatever waits) or there is
    // nothing to send or nowhere to send it.
    void requestResend();
    // What would stay behind in the journal if the session ended now.
    JournalPending pending() const { return _journal->pending(); }

Q_SIGNALS:
    // An order was kept to be sent later; its tickets carry `reference`.
    void orderQueued(const QString &reference);
    // A round of sending waiting orders ended.
    void resendFinished();
    // A journal file could not be used; journalNotices() says which and what became of it.
    void journalNoticesChanged();

private:
    struct Delivery
    {
        EntryState state = EntryState::queued;
        QString number;
        std::exception_ptr failure;
    };

    OrderBodies _bodiesFor(const OrderDraft &draft) const;
    // One sending attempt of a journaled order, its outcome committed to the journal. `claimed`: the
    // caller journaled it as being sent already.
    QCoro::Task<Delivery> _deliver(qint64 entryId, std::shared_ptr<PosRepository> repository, bool claimed);
    // Sends an entry and carries out what follows from the outcome for the operator waiting on it.
    QCoro::Task<QString> _placeEntry(qint64 entryId, std::shared_ptr<PosRepository> repository, bool claimed);
    // Prints the entry's tickets under `number` unless they were printed already.
    void _printOnce(const JournalEntry &entry, const QString &number);
    // The entry's order is kept: its lines leave the basket.
    void _takeOutOfBasket(qint64 entryId);
    QString _queueLocally(const JournalEntry &entry);
    void _updateResendTimer();
    bool _canSend() const;

    SessionKeeper &_session;
    Cart &_cart;
    TicketPrinter &_printer;

    SessionJournal _journals;
    // The session's journal: the same object for the whole run, opened on each session's file.
    OrderJournal *_journal;
    // Counts journal openings: an answer that arrives after its journal was closed is not written
    // into another one (its entry stays "sending" and is found uncertain when that journal reopens).
    quint64 _journalSerial = 0;
    // Basket lines behind entries taken from the basket in this run, cleared when their order is kept.
    QHash<qint64, QList<CartLine>> _basketOf;
    QTimer _resendTimer;
    bool _resending = false;
    bool _resendRequested = false;
};

// The order may or may not have reached the server; it waits in the journal for the operator.
class UncertainOrderError : public std::exception
{
public:
    UncertainOrderError(QString reference, QString cause);
    const QString &message() const { return _message; }
    const char *what() const noexcept override { return _what.constData(); }

private:
    QString _message;
    QByteArray _what;
};
