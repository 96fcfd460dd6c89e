#pragma once

#include "agent/agent_client.h"
#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/captcha.h"
#include "config/app_config.h"
#include "data/pos_repository.h"
#include "domain/cart.h"
#include "domain/models.h"
#include "session_data.h"
#include "state/journal_folder.h"
#include "state/order_journal.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>


// The basket as it stood when a payment was asked for: the order that payment pays for, and the
// basket lines it takes out of the basket once placed.
struct BasketSnapshot
{
    OrderDraft draft;
    QList<CartLine> lines;
};

// A bill divided into equal shares, collected one after another for the basket as it stood at the
// first "Pay". It lives for the session, not the checkout screen: a checkout left with some shares
// collected carries on where it stopped when opened again, so no share is taken twice.
struct ShareCollection
{
    BasketSnapshot snapshot;
    // Every share, in order, in whole pennies.
    QList<double> amounts;
    QList<PaymentShare> collected;
    // The share to collect now; amounts.size() once every share is settled. Shares of £0.00 are
    // passed over.
    int next = 0;
    // The journal entry the collected shares are recorded in (approved, paid without an order).
    std::optional<qint64> entry;

    bool complete() const { return next >= amounts.size(); }
    double collectedTotal() const;
    // The paid order: the snapshot with the shares so far and their payment text.
    OrderDraft draft() const;
};

// A card payment the terminal approved after its wait had ended, waiting for the operator's decision.
// `entryId` is its approved entry in the journal; 0 when the journal could not take it.
struct LateCardApproval
{
    qint64 entryId = 0;
    double amount = 0;
};

// The one object that owns the session and carries out the operator's commands: signing in or
// starting the demo, loading the menu, orders and floor plan, placing orders with their tickets,
// changing statuses and signing out. What it has loaded lives in its SessionData, which announces
// each kind of change on its own signal.
class AppState : public QObject
{
    Q_OBJECT

public:
    // How often orders waiting for the back office are tried again while some wait.
    static constexpr std::chrono::milliseconds defaultResendInterval{30000};

    // Uses the config for the whole run; it must outlive the state.
    explicit AppState(AppConfig &config, QObject *parent = nullptr);
    ~AppState() override;

    AppConfig &config() const { return _config; }
    ApiClient &api() { return *_api; }
    AuthApi &auth() { return *_auth; }
    AgentClient &agent() { return *_agent; }
    Cart &cart() { return *_cart; }
    OrderJournal &journal() { return *_journal; }
    // The terminal's other journals (other servers and organisations, the demo) and what is
    // unfinished in them; read at every session start, and when the session's server changes.
    JournalFolder &otherJournals() { return *_otherJournals; }
    // The file the session's journal was opened on; empty when signed out.
    const QString &journalFileName() const { return _journalFileName; }
    // What went wrong with a journal file in this run (moved aside, kept in memory only), oldest first.
    // Kept for the whole run, so the queue page still says it after later sign-ins.
    const QList<JournalNotice> &journalNotices() const { return _journalNotices; }
    // Those the operator has not been shown yet; markJournalNoticesSeen() once they were.
    QList<JournalNotice> unseenJournalNotices() const { return _journalNotices.mid(_journalNoticesSeen); }
    void markJournalNoticesSeen();

    // Where the journals are kept (the per-user data folder unless set); applies from the next session.
    void setJournalFolder(QString folder) { _journalFolder = std::move(folder); }
    QString journalFolder() const { return _journalFolder; }
    void setResendInterval(std::chrono::milliseconds interval);

    // The session's loaded data, read-only for everyone but this object.
    SessionData &data() { return _data; }
    const SessionData &data() const { return _data; }

    SessionMode mode() const { return _data.mode(); }
    PosRepository *repository() const { return _repository.get(); }
    const std::optional<SessionInfo> &session() const { return _data.session(); }
    const Catalog &catalog() const { return _data.catalog(); }
    const QList<OrderSummary> &orders() const { return _data.orders(); }
    const QList<TableInfo> &tables() const { return _data.tables(); }
    bool busy() const { return _data.busy(); }
    const std::optional<QString> &error() const { return _data.error(); }
    QString errorText() const { return _data.errorText(); }
    bool hasError() const { return _data.hasError(); }

    QString operatorName() const { return _data.operatorName(); }
    QString storeName() const { return _data.storeName(); }

    // The server dialog's connection test: stores the address, so the request goes where the
    // operator points, and asks the back office for its configuration. A failure puts the previous
    // address back and is thrown.
    QCoro::Task<void> testConnection(QString address);
    QCoro::Task<void> signIn(QString tenancyName, QString userName, QString password);
    QCoro::Task<void> startDemo();
    QCoro::Task<void> refreshAll();
    QCoro::Task<void> refreshOrders();
    // Journals the basket as an order and sends it. Gives the server's number; or, when the back
    // office cannot be reached, queues the order, prints its kitchen ticket with the local reference,
    // gives that reference and announces orderQueued(). Throws when the server refuses it (the basket
    // is kept) and when it may or may not have arrived (UncertainOrderError; the order waits in the
    // journal for the operator, the basket is cleared of it).
    QCoro::Task<QString> placeOrder(bool paid, QString paymentMethod);
    // Journals a card payment the moment it is approved, bound to the basket as it is now; the entry
    // its order is then placed from (placeApprovedOrder), none when the journal cannot record it.
    // With a snapshot, the approval is bound to that basket instead: the one the payment was asked for.
    std::optional<qint64> recordCardApproval(double amount, std::optional<nlohmann::ordered_json> terminalAnswer,
                                             std::optional<BasketSnapshot> snapshot = std::nullopt);
    // The basket as it is now, as an order placed with this payment.
    BasketSnapshot snapshotBasket(bool paid, const QString &paymentMethod) const;
    // Keeps what a card payment sent to the agent was for, so that an approval arriving after its wait
    // ended (cancelled, timed out, link lost) is journaled with that basket and reported.
    // `share`: the payment is that share of the divided bill being collected (-1: a whole bill).
    void holdCardPayment(const QString &id, double amount, BasketSnapshot snapshot, int share = -1);
    // How many such payments are kept at most. Each is let go once the agent listens for it no more
    // (paymentClosed); this only bounds a link that never says so, with room for the payments
    // still waiting beside those the agent listens for.
    static constexpr int maxHeldCardPayments = AgentClient::maxUnansweredPayments + 10;
    // The divided bill being collected, or none. One whose order was placed or given up meanwhile (in
    // the order queue) is dropped.
    const ShareCollection *shares() const;
    // Starts collecting the basket as it is now in the given amounts.
    const ShareCollection &startShares(QList<double> amounts);
    // Drops a collection before any share of it was taken; false (kept) once one was.
    bool dropShares();
    // A share was taken: it is journaled with the ones before (the entry stays approved: paid, not
    // placed) before anything else happens, and the next share that is not £0.00 becomes due. False
    // when the journal could not record it; it counts all the same.
    bool collectShare(PaymentShare share, std::optional<nlohmann::ordered_json> terminalAnswer);
    // Places the order of a collection whose shares are all settled, once; outcomes as placeOrder.
    // After a failure the collection stays, so it can be placed again without taking any share again.
    QCoro::Task<QString> placeShares();

    // Late approvals the operator has not decided on yet, oldest first. Kept until decided, so a
    // screen that opens later (the shell after the checkout closed) still puts them to the operator.
    const QList<LateCardApproval> &lateApprovals() const { return _lateApprovals; }
    // The operator's decisions on a late approval: its order is placed (outcomes as
    // placeApprovedOrder), or the order is given up and the money refunded on the card machine (kept
    // in the journal as discarded). Either takes it off the list.
    QCoro::Task<QString> placeLateApproval(qint64 entryId);
    void refundLateApproval(qint64 entryId);
    // Places the order of an approved payment (of this run or one left by an earlier run) without
    // charging again; outcomes as placeOrder. After a rejection it may be called again. An order that
    // may already be on the server is refused: the operator settles it in the queue.
    QCoro::Task<QString> placeApprovedOrder(qint64 entryId);
    // The operator's "Send again" for a rejected, uncertain or waiting order, or an approved payment.
    QCoro::Task<QString> sendAgain(qint64 entryId);
    // The operator's "It is there": the server has the order under `number`; nothing is sent.
    bool confirmPlaced(qint64 entryId, QString number);
    // Gives an order up (kept in the journal as discarded). Screens confirm first, and for a paid order
    // say that the payment must be refunded.
    bool discardEntry(qint64 entryId);
    // The same for an entry of another journal (see otherJournals()); it is never sent from here.
    bool discardOtherEntry(const QString &fileName, qint64 entryId);
    // Prints the kitchen ticket (and for a paid one the receipt) of an entry of another journal, with
    // its local reference; false when the agent is not connected or the entry is not known.
    bool printOtherEntry(const QString &fileName, qint64 entryId);
    // Sends the waiting orders, oldest first, one at a time, until one cannot get through.
    QCoro::Task<void> resendQueued();
    // What would stay behind in the journal if the session ended now; screens confirm signing out and
    // closing the window when there is any.
    JournalPending pendingOnLeave() const;
    QCoro::Task<void> setOrderStatus(OrderSummary order, OrderStatus status);
    QCoro::Task<void> signOut();

    // Whether the back office answered that the session expired since the operator last signed in.
    // Nothing of the session is dropped for it: the shell asks for the password over whatever screen
    // is open, and the screen that was refused tries again once it is renewed.
    bool sessionExpired() const { return _sessionExpired; }
    // Who signed in, as typed: the one whose password renews the session.
    const QString &signedInUser() const { return _signedInUser; }
    // Signs the same operator in again, keeping the basket, the checkout, the journal and every
    // payment; then sends what waits and reloads. Throws as signIn does (the session stays expired).
    QCoro::Task<void> renewSession(QString password);

    // The ticket record the agent prints for a placed order (kitchen ticket and receipt); `time` is
    // when the order was taken.
    static nlohmann::ordered_json ticketRecord(const QString &number, const OrderDraft &draft, const QDateTime &time);

    // What a failed sending attempt makes of an order: queued when the request certainly never left,
    // rejected when the server answered with an error, uncertain otherwise (a success status with an
    // unreadable body included).
    static EntryState failureState(const std::exception_ptr &failure);

Q_SIGNALS:
    // A settings change has been applied: the texts' language is current and the agent link
    // follows the new address.
    void settingsApplied();
    // An order was kept to be sent later; its tickets carry `reference`.
    void orderQueued(const QString &reference);
    // A round of sending waiting orders ended.
    void resendFinished();
    // The divided bill being collected changed (a share taken, placed, dropped).
    void sharesChanged();
    // The card terminal approved a payment after its wait had ended. It is journaled as approved
    // (entry 0 when the journal could not take it) and nothing is placed: the operator decides.
    void lateCardApproval(qint64 entryId, double amount);
    // The list of undecided late approvals changed.
    void lateApprovalsChanged();
    // The back office refused a call because the session expired; announced at every such refusal.
    void sessionExpiryReported();
    // The session was renewed: what was refused for its expiry may be tried again.
    void sessionRenewed();
    // A journal file could not be used; journalNotices() says which and what became of it.
    void journalNoticesChanged();

private:
    struct Delivery
    {
        EntryState state = EntryState::queued;
        QString number;
        std::exception_ptr failure;
    };

    void _onConfig();
    void _applyLocale();
    void _startSession(SessionMode mode, std::shared_ptr<PosRepository> repository,
                       std::optional<SessionInfo> session);
    void _openAgentLink();
    // True when the kitchen ticket went to the agent.
    bool _printTickets(const QString &number, const OrderDraft &draft, const QDateTime &time);
    void _openJournal(SessionMode mode);
    QString _journalFileFor(SessionMode mode) const;
    void _noteJournalProblem(const JournalNotice &problem);
    // One sending attempt of a journaled order, its outcome committed to the journal. `claimed`: the
    // caller journaled it as being sent already.
    QCoro::Task<Delivery> _deliver(qint64 entryId, std::shared_ptr<PosRepository> repository, bool claimed);
    // Sends an entry and carries out what follows from the outcome for the operator waiting on it.
    QCoro::Task<QString> _placeEntry(qint64 entryId, std::shared_ptr<PosRepository> repository, bool claimed);
    QString _queueLocally(const JournalEntry &entry);
    void _requestResend();
    void _updateResendTimer();
    void _onLatePaymentAnswer(const QString &id, const nlohmann::ordered_json &message);
    // Every answer of the back office passes here: the server dot, and an expired session.
    void _noteServerOutcome(const std::exception_ptr &failure);
    void _noteExpiry(const std::exception_ptr &failure);

    struct HeldCardPayment
    {
        QString id;
        double amount = 0;
        BasketSnapshot snapshot;
        // For one share of a divided bill: which one (-1 for a whole bill).
        int share = -1;
    };

    AppConfig &_config;
    std::unique_ptr<ApiClient> _api;
    std::unique_ptr<LoginCaptcha> _captcha;
    std::unique_ptr<AuthApi> _auth;
    std::unique_ptr<AgentClient> _agent;
    std::unique_ptr<Cart> _cart;

    SessionData _data;
    // Shared with the loads in flight, so a sign-out during a load cannot pull it from under them.
    std::shared_ptr<PosRepository> _repository;

    // Loads of the same data may overlap (a refresh still running when an order is placed and the
    // orders reload). Each load takes a ticket when it starts; a result is applied only when no
    // load that started later has been applied already, so the newest data always wins.
    quint64 _sessionSerial = 0;
    quint64 _loadSerial = 0;
    quint64 _appliedCatalogSerial = 0;
    quint64 _appliedTablesSerial = 0;
    quint64 _appliedOrdersSerial = 0;
    int _runningRefreshes = 0;

    std::unique_ptr<OrderJournal> _journal;
    std::unique_ptr<JournalFolder> _otherJournals;
    QString _journalFolder;
    QString _journalFileName;
    QList<JournalNotice> _journalNotices;
    qsizetype _journalNoticesSeen = 0;
    // While the address in use may not be the session's server (a connection test stores the one it
    // tries; a sign-out may follow a change of server), waiting orders are not sent.
    bool _testingConnection = false;
    bool _signingOut = false;
    bool _sendingHeld() const { return _testingConnection || _signingOut; }
    // Counts journal openings: an answer that arrives after its journal was closed is not written
    // into another one (its entry stays "sending" and is found uncertain when that journal reopens).
    quint64 _journalSerial = 0;
    // Basket lines behind entries taken from the basket in this run, cleared when their order is kept.
    QHash<qint64, QList<CartLine>> _basketOf;
    QTimer _resendTimer;
    bool _resending = false;
    bool _resendRequested = false;
    // Card payments sent to the agent, newest last. Kept across sessions: a late approval is money
    // taken whatever the operator did meanwhile.
    QList<HeldCardPayment> _heldCardPayments;
    QList<LateCardApproval> _lateApprovals;
    std::optional<ShareCollection> _shares;
    QString _signedInUser;
    bool _sessionExpired = false;
    bool _agentLinkOpened = false;
    void _passZeroShares();
    void _forgetLateApproval(qint64 entryId);
    void _dropLateApprovals();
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
