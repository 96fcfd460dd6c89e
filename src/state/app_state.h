#pragma once

#include "agent/agent_client.h"
#include "config/app_config.h"
#include "domain/cart.h"
#include "state/journal_folder.h"
#include "state/order_journal.h"
#include "state/order_outbox.h"
#include "state/payment_desk.h"
#include "state/session_data.h"
#include "state/session_keeper.h"
#include "state/ticket_printer.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <memory>

// What the screens see of the terminal: one object that puts together the session (SessionKeeper),
// the way orders leave (OrderOutbox), the payments bound to their baskets (PaymentDesk), the basket
// and the agent link, and carries the operator's commands to whichever of them does the job. It
// also applies settings changes (the texts' language, the agent's address).
class AppState : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultResendInterval = OrderOutbox::defaultResendInterval;
    static constexpr int maxHeldCardPayments = PaymentDesk::maxHeldCardPayments;

    // Uses the config for the whole run; it must outlive the state.
    explicit AppState(AppConfig &config, QObject *parent = nullptr);
    ~AppState() override;

    // The rooms themselves.
    AppConfig &config() const { return _config; }
    AgentClient &agent() { return *_agent; }
    Cart &cart() { return *_cart; }
    SessionKeeper &sessionKeeper() { return *_session; }
    OrderOutbox &outbox() { return *_outbox; }
    PaymentDesk &desk() { return *_desk; }
    TicketPrinter &printer() { return *_printer; }

    ApiClient &api() { return _session->api(); }
    AuthApi &auth() { return _session->auth(); }
    OrderJournal &journal() { return _outbox->journal(); }
    JournalFolder &otherJournals() { return _outbox->otherJournals(); }

    // The session and what it loaded; read-only for everyone but the session keeper.
    SessionData &data() { return _session->data(); }
    const SessionData &data() const { return _session->data(); }
    SessionMode mode() const { return data().mode(); }
    PosRepository *repository() const { return _session->repository().get(); }
    const Catalog &catalog() const { return data().catalog(); }
    const QList<OrderSummary> &orders() const { return data().orders(); }
    const QList<TableInfo> &tables() const { return data().tables(); }
    bool busy() const { return data().busy(); }
    const std::optional<QString> &error() const { return data().error(); }
    QString errorText() const { return data().errorText(); }
    bool hasError() const { return data().hasError(); }
    QString operatorName() const { return data().operatorName(); }
    QString storeName() const { return data().storeName(); }

    // Signing in and out (see SessionKeeper).
    QCoro::Task<void> testConnection(QString address) { return _session->testConnection(std::move(address)); }
    QCoro::Task<void> signIn(QString tenancyName, QString userName, QString password)
    {
        return _session->signIn(std::move(tenancyName), std::move(userName), std::move(password));
    }
    QCoro::Task<void> startDemo() { return _session->startDemo(); }
    QCoro::Task<void> renewSession(QString password) { return _session->renewSession(std::move(password)); }
    QCoro::Task<void> signOut() { return _session->signOut(); }
    bool sessionExpired() const { return _session->sessionExpired(); }
    const QString &signedInUser() const { return _session->signedInUser(); }
    QCoro::Task<void> refreshAll() { return _session->refreshAll(); }
    QCoro::Task<void> refreshOrders() { return _session->refreshOrders(); }
    QCoro::Task<void> setOrderStatus(OrderSummary order, OrderStatus status)
    {
        return _session->setOrderStatus(std::move(order), status);
    }

    // Orders and the journal (see OrderOutbox).
    const QString &journalFileName() const { return _outbox->journalFileName(); }
    const QList<JournalNotice> &journalNotices() const { return _outbox->journalNotices(); }
    QList<JournalNotice> unseenJournalNotices() const { return _outbox->unseenJournalNotices(); }
    void markJournalNoticesSeen() { _outbox->markJournalNoticesSeen(); }
    void setJournalFolder(QString folder) { _outbox->setJournalFolder(std::move(folder)); }
    QString journalFolder() const { return _outbox->journalFolder(); }
    void setResendInterval(std::chrono::milliseconds interval) { _outbox->setResendInterval(interval); }
    QCoro::Task<QString> placeOrder(bool paid, QString paymentMethod)
    {
        return _outbox->placeOrder(paid, std::move(paymentMethod));
    }
    QCoro::Task<QString> placeApprovedOrder(qint64 entryId) { return _outbox->placeApprovedOrder(entryId); }
    QCoro::Task<QString> sendAgain(qint64 entryId) { return _outbox->sendAgain(entryId); }
    bool confirmPlaced(qint64 entryId, QString number) { return _outbox->confirmPlaced(entryId, std::move(number)); }
    bool discardEntry(qint64 entryId) { return _outbox->discardEntry(entryId); }
    bool discardOtherEntry(const QString &fileName, qint64 entryId)
    {
        return _outbox->discardOtherEntry(fileName, entryId);
    }
    bool printOtherEntry(const QString &fileName, qint64 entryId) { return _outbox->printOtherEntry(fileName, entryId); }
    QCoro::Task<void> resendQueued() { return _outbox->resendQueued(); }
    // What would stay behind in the journal if the session ended now; screens confirm signing out and
    // closing the window when there is any.
    JournalPending pendingOnLeave() const { return _outbox->pending(); }

    // Payments (see PaymentDesk).
    BasketSnapshot snapshotBasket(bool paid, const QString &paymentMethod) const
    {
        return _desk->snapshotBasket(paid, paymentMethod);
    }
    std::optional<qint64> recordCardApproval(double amount, std::optional<nlohmann::ordered_json> terminalAnswer,
                                             std::optional<BasketSnapshot> snapshot = std::nullopt)
    {
        return _desk->recordCardApproval(amount, std::move(terminalAnswer), std::move(snapshot));
    }
    void holdCardPayment(const QString &id, double amount, BasketSnapshot snapshot, int share = -1)
    {
        _desk->holdCardPayment(id, amount, std::move(snapshot), share);
    }
    const ShareCollection *shares() const { return _desk->shares(); }
    const ShareCollection &startShares(QList<double> amounts) { return _desk->startShares(std::move(amounts)); }
    bool dropShares() { return _desk->dropShares(); }
    bool collectShare(PaymentShare share, std::optional<nlohmann::ordered_json> terminalAnswer)
    {
        return _desk->collectShare(std::move(share), std::move(terminalAnswer));
    }
    QCoro::Task<QString> placeShares() { return _desk->placeShares(); }
    const QList<LateCardApproval> &lateApprovals() const { return _desk->lateApprovals(); }
    QCoro::Task<QString> placeLateApproval(qint64 entryId) { return _desk->placeLateApproval(entryId); }
    void refundLateApproval(qint64 entryId) { _desk->refundLateApproval(entryId); }

    static nlohmann::ordered_json ticketRecord(const QString &number, const OrderDraft &draft, const QDateTime &time)
    {
        return TicketPrinter::record(number, draft, time);
    }

Q_SIGNALS:
    // A settings change has been applied: the texts' language is current and the agent link
    // follows the new address.
    void settingsApplied();
    // The rooms' own signals, for the screens.
    void orderQueued(const QString &reference);
    void resendFinished();
    void sharesChanged();
    void lateCardApproval(qint64 entryId, double amount);
    void lateApprovalsChanged();
    void sessionExpiryReported();
    void sessionRenewed();
    void journalNoticesChanged();

private:
    void _onConfig();
    void _applyLocale();
    void _openAgentLink();
    void _forwardSignals();

    AppConfig &_config;
    std::unique_ptr<AgentClient> _agent;
    std::unique_ptr<Cart> _cart;
    std::unique_ptr<TicketPrinter> _printer;
    std::unique_ptr<SessionKeeper> _session;
    std::unique_ptr<OrderOutbox> _outbox;
    std::unique_ptr<PaymentDesk> _desk;
    bool _agentLinkOpened = false;
};
