#include "app_state.h"

#include "api/api_exception.h"
#include "data/background_read.h"
#include "data/demo_data.h"
#include "data/demo_repository.h"
#include "data/haldor_repository.h"
#include "domain/money.h"
#include "l10n/strings.h"
#include "logging/log_categories.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

// The text form of a failure as screens show it (for back-office errors: message, then details).
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

template<typename T>
struct LoadResult
{
    std::optional<T> value;
    std::exception_ptr failure;
};

// Runs one load to its end and keeps its value or its failure; never throws.
template<typename T>
QCoro::Task<LoadResult<T>> settle(QCoro::Task<T> task)
{
    LoadResult<T> result;
    try {
        result.value.emplace(co_await std::move(task));
    } catch (...) {
        result.failure = std::current_exception();
    }
    co_return result;
}

// Texts are built outside the coroutines: GCC 12 mis-compiles QStringLiteral in a coroutine body.
QString cardText()
{
    return QStringLiteral("Card");
}

std::runtime_error notInJournal()
{
    return std::runtime_error("The order is not in the journal.");
}

std::runtime_error discardedOrder()
{
    return std::runtime_error("The order was discarded.");
}

std::runtime_error terminalClosed()
{
    return std::runtime_error("The terminal closed before the answer came.");
}

std::runtime_error alreadySending()
{
    return std::runtime_error("The order is being sent.");
}

// Whether a call failed for the server's sake: it could not be reached or did not answer in time,
// its answer could not be read, the session expired or was refused, the server broke down or does
// not offer the call. A refusal of what was sent (a 4xx about its content) says the server is up.
bool isServerFault(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UnreadableAnswerException &) {
        return true;
    } catch (const ApiException &error) {
        const int status = error.statusCode().value_or(0);
        return status >= 500 || status == 401 || status == 403 || status == 404 || status == 405;
    } catch (const HttpClientException &) {
        return true;
    } catch (const ApiTypeError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// The header's server dot follows every call to the back office, not only the loads: a placement
// or status change that failed for the server's sake turns it red, the next success green again.
void noteServerOutcome(SessionData &data, const std::exception_ptr &failure)
{
    if (!failure)
        data.setError(std::nullopt);
    else if (isServerFault(failure))
        data.setError(failureText(failure));
}

// The back office no longer takes the session's token.
bool isSessionExpiry(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.statusCode() == 401;
    } catch (...) {
        return false;
    }
}

// Out of the coroutines for the same reason.
void logDelivery(const JournalEntry &entry, EntryState state, const QString &number, const std::exception_ptr &failure)
{
    const QString payment = entry.payment.paid ? QStringLiteral("paid by %1").arg(entry.payment.method)
                                               : QStringLiteral("unpaid");
    if (state == EntryState::placed)
        qCInfo(lcState).noquote() << "Order" << number << "placed (journal" << entry.reference() + QLatin1String("):")
                                  << entry.draft.lines.size() << "lines, total" << entry.draft.total << payment;
    else
        qCWarning(lcState).noquote() << "Order" << entry.reference() << "is" << valueName(state) << "-"
                                     << failureText(failure);
}

} // namespace

UncertainOrderError::UncertainOrderError(QString reference, QString cause)
    : _message(QStringLiteral("The server did not confirm order %1 (%2). It is kept in the queue: check whether it "
                              "arrived before sending it again.")
                   .arg(reference, cause))
    , _what(_message.toUtf8())
{}

AppState::AppState(AppConfig &config, QObject *parent)
    : QObject(parent)
    , _config(config)
    , _api(std::make_unique<ApiClient>(config))
    , _captcha(std::make_unique<LoginCaptcha>())
    , _auth(std::make_unique<AuthApi>(*_api, *_captcha))
    , _agent(std::make_unique<AgentClient>())
    , _cart(std::make_unique<Cart>())
{
    _applyLocale();
    _data.setFallbackStoreName(_config.tenancyName());
    connect(&_config, &AppConfig::changed, this, &AppState::_onConfig);

    _journal = std::make_unique<OrderJournal>();
    _otherJournals = std::make_unique<JournalFolder>();
    _journalFolder = OrderJournal::defaultFolder();
    _resendTimer.setInterval(defaultResendInterval);
    connect(&_resendTimer, &QTimer::timeout, this, &AppState::_requestResend);
    connect(_agent.get(), &AgentClient::latePaymentAnswer, this, &AppState::_onLatePaymentAnswer);
    // The basket of a payment is kept until no answer can come for it any more.
    connect(_agent.get(), &AgentClient::paymentClosed, this, [this](const QString &id) {
        _heldCardPayments.removeIf([&id](const HeldCardPayment &payment) { return payment.id == id; });
    });
    // A divided bill whose order was placed or given up in the order queue meanwhile has nothing
    // left to collect. Followed here, as the journal changes, so that reading the collection (which
    // the checkout does on every redraw) never has to ask the journal.
    connect(_journal.get(), &OrderJournal::entryChanged, this, [this](qint64 id, EntryState state) {
        if (!_shares || _shares->entry != id || (state != EntryState::placed && state != EntryState::discarded))
            return;
        _shares.reset();
        Q_EMIT sharesChanged();
    });
    // Any answer from the back office means it can be reached again: waiting orders go then. Queued,
    // so the resend never starts inside another request's completion.
    _api->setSuccessListener(
        [this] { QMetaObject::invokeMethod(this, &AppState::_requestResend, Qt::QueuedConnection); });
}

AppState::~AppState() = default;

void AppState::_applyLocale()
{
    Strings::setCurrentLocale(_config.localeCode());
}

void AppState::_onConfig()
{
    // The language first, so every screen that rebuilds on the notification reads the new texts.
    _applyLocale();
    if (_agentLinkOpened)
        _agent->configure(_config.agentUrl());
    _data.setFallbackStoreName(_config.tenancyName());
    Q_EMIT settingsApplied();
}

QString AppState::_journalFileFor(SessionMode mode) const
{
    return mode == SessionMode::demo ? OrderJournal::demoFileName()
                                     : OrderJournal::fileNameFor(_config.apiBaseUrl(), _config.tenancyName());
}

void AppState::_noteJournalProblem(const JournalNotice &problem)
{
    if (problem.isEmpty() || _journalNotices.contains(problem))
        return;
    qCWarning(lcState).noquote() << "Order journal:" << problem.english();
    _journalNotices.append(problem);
    Q_EMIT journalNoticesChanged();
}

void AppState::markJournalNoticesSeen()
{
    if (_journalNoticesSeen == _journalNotices.size())
        return;
    _journalNoticesSeen = _journalNotices.size();
    Q_EMIT journalNoticesChanged();
}

void AppState::_startSession(SessionMode mode, std::shared_ptr<PosRepository> repository,
                             std::optional<SessionInfo> session)
{
    ++_sessionSerial;
    if (_repository)
        _repository->supersedeLoads();
    _repository = std::move(repository);
    _cart->clear();
    _openJournal(mode);
    _dropLateApprovals();
    // Collected shares stay approved in the journal they were written to.
    _shares.reset();
    _sessionExpired = false;
    _signedInUser.clear();
    _openAgentLink();
    _data.setSession(mode, std::move(session), _config.tenancyName());
    qCInfo(lcState).noquote() << "Session started:" << valueName(mode)
                              << (_data.session() ? QStringLiteral("organisation \"%1\"").arg(_data.session()->tenantName)
                                                  : QString());
    _requestResend();
}

void AppState::_openAgentLink()
{
    // The link opens with the first session and stays open from then on. Printing and card payments
    // happen only in a session, and the sign-in screen shows nothing of the agent; opening the link
    // sooner would load the TLS library and read the system's certificate folders (the web socket
    // does both when it is made, even for a plain ws:// address) before the first screen is drawn,
    // about a tenth of the memory the terminal holds at the sign-in screen.
    if (_agentLinkOpened)
        return;
    _agentLinkOpened = true;
    _agent->configure(_config.agentUrl());
}

void AppState::_openJournal(SessionMode mode)
{
    ++_journalSerial;
    _basketOf.clear();
    // Before the session is announced, so screens that open with it already see what waits.
    _journalFileName = _journalFileFor(mode);
    _otherJournals->setFolder(_journalFolder);
    if (mode == SessionMode::haldor)
        _otherJournals->remember(_journalFileName, _config.apiBaseUrl(), _config.tenancyName().trimmed());
    _journal->open(_journalFolder, _journalFileName);
    _noteJournalProblem(_journal->problemNotice());
    // What the other journals hold stays in sight whichever server the session is for.
    _otherJournals->scan(_journalFileName);
    for (const JournalNotice &problem : _otherJournals->problems())
        _noteJournalProblem(problem);
    const JournalPending pending = _journal->pending();
    if (pending.any())
        qCInfo(lcState).noquote() << "Order journal holds" << pending.queued << "waiting," << pending.uncertain
                                  << "unconfirmed," << pending.rejected << "refused," << pending.paidUnplaced
                                  << "paid without an order";
}

void AppState::setResendInterval(std::chrono::milliseconds interval)
{
    _resendTimer.setInterval(interval);
}

QCoro::Task<void> AppState::testConnection(QString address)
{
    const QString previous = _config.apiBaseUrl();
    const QPointer<AppState> alive(this);
    std::exception_ptr failure;
    _testingConnection = true;
    try {
        _config.setApiBaseUrl(address);
        co_await _api->get(QStringLiteral("AbpUserConfiguration/GetAll"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        _testingConnection = false;
    if (!failure)
        co_return;
    try {
        _config.setApiBaseUrl(previous);
    } catch (const std::exception &) {
        // The store refused the first write too; the address in use never changed.
    }
    std::rethrow_exception(failure);
}

QCoro::Task<void> AppState::signIn(QString tenancyName, QString userName, QString password)
{
    _config.setTenancyName(tenancyName);
    try {
        co_await _auth->login(tenancyName, userName, password);
    } catch (const std::exception &error) {
        // Who tried stays out of the log; the organisation and the server's answer help support.
        qCWarning(lcState).noquote() << "Sign-in to organisation" << tenancyName << "failed:" << error.what();
        throw;
    }

    SessionInfo session;
    try {
        session = co_await _auth->session();
    } catch (...) {
        // The sign-in itself succeeded; without the session's names the operator is shown as typed.
        session = SessionInfo{userName, QString()};
    }
    _startSession(SessionMode::haldor, std::make_shared<HaldorRepository>(*_api), session);
    _signedInUser = userName;
    co_await refreshAll();
}

QCoro::Task<void> AppState::renewSession(QString password)
{
    if (_data.mode() != SessionMode::haldor)
        co_return;
    const quint64 sessionSerial = _sessionSerial;
    const QPointer<AppState> alive(this);
    try {
        co_await _auth->login(_config.tenancyName(), _signedInUser, password);
    } catch (const std::exception &error) {
        qCWarning(lcState).noquote() << "Renewing the session failed:" << error.what();
        throw;
    }
    // Signed out meanwhile: the renewed token is the new session's concern, nothing to retry.
    if (!alive || sessionSerial != _sessionSerial)
        co_return;
    _sessionExpired = false;
    qCInfo(lcState) << "Session renewed";
    Q_EMIT sessionRenewed();
    _requestResend();
    co_await refreshAll();
}

QCoro::Task<void> AppState::startDemo()
{
    _startSession(SessionMode::demo, std::make_shared<DemoRepository>(DemoData::orders(), 1043), std::nullopt);
    co_await refreshAll();
}

QCoro::Task<void> AppState::refreshAll()
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 sessionSerial = _sessionSerial;
    const quint64 serial = ++_loadSerial;
    // Reads finish on their own; one that ends after the terminal closed finds nothing to fill.
    const QPointer<AppState> alive(this);

    ++_runningRefreshes;
    _data.setError(std::nullopt);
    _data.setBusy(true);

    // All three start before any is awaited, so they run side by side.
    auto catalogTask = settle(repository->loadCatalog());
    auto ordersTask = settle(repository->loadOrders());
    auto tablesTask = settle(repository->loadTables());
    LoadResult<Catalog> catalog = co_await std::move(catalogTask);
    LoadResult<QList<OrderSummary>> orders = co_await std::move(ordersTask);
    LoadResult<QList<TableInfo>> tables = co_await std::move(tablesTask);
    if (!alive)
        co_return;

    --_runningRefreshes;
    if (sessionSerial != _sessionSerial) {
        // The session ended or changed while loading: its data must not reach the new one.
        _data.setBusy(_runningRefreshes > 0);
        co_return;
    }

    const std::exception_ptr failure = catalog.failure ? catalog.failure
                                       : orders.failure ? orders.failure
                                                        : tables.failure;
    if (isSuperseded(failure)) {
        // A newer refresh took over the reading; its data will be the one shown.
    } else if (failure) {
        // A newer refresh that already succeeded has the last word.
        if (serial > _appliedCatalogSerial)
            _data.setError(failureText(failure));
        qCWarning(lcState).noquote() << "Loading failed:" << failureText(failure);
        _noteExpiry(failure);
    } else {
        qCDebug(lcState) << "Loaded" << catalog.value->products.size() << "products," << orders.value->size()
                         << "orders," << tables.value->size() << "tables";
        if (serial > _appliedCatalogSerial) {
            _appliedCatalogSerial = serial;
            _data.setCatalog(std::move(*catalog.value));
        }
        if (serial > _appliedTablesSerial) {
            _appliedTablesSerial = serial;
            _data.setTables(std::move(*tables.value));
        }
        if (serial > _appliedOrdersSerial) {
            _appliedOrdersSerial = serial;
            _data.setOrders(std::move(*orders.value));
        }
    }
    _data.setBusy(_runningRefreshes > 0);
}

QCoro::Task<void> AppState::refreshOrders()
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 sessionSerial = _sessionSerial;
    const quint64 serial = ++_loadSerial;
    const QPointer<AppState> alive(this);

    LoadResult<QList<OrderSummary>> orders = co_await settle(repository->loadOrders());
    if (!alive)
        co_return;
    if (sessionSerial != _sessionSerial || isSuperseded(orders.failure))
        co_return;
    if (orders.failure) {
        _data.setError(failureText(orders.failure));
        qCWarning(lcState).noquote() << "Loading the orders failed:" << _data.errorText();
        _noteExpiry(orders.failure);
    } else if (serial > _appliedOrdersSerial) {
        _appliedOrdersSerial = serial;
        _data.setOrders(std::move(*orders.value));
    }
}

QCoro::Task<QString> AppState::placeOrder(bool paid, QString paymentMethod)
{
    if (!_repository)
        throw std::logic_error("No session is open");
    const std::shared_ptr<PosRepository> repository = _repository;
    const OrderDraft draft = _cart->toDraft(paid, paymentMethod);
    const QList<CartLine> submitted = _cart->lines();

    // Orders already waiting go first: a new one queues behind them, so the server gets them in
    // the order they were taken.
    const bool behindOthers = _journal->queuedCount() > 0;
    const OrderBodies bodies = repository->orderBodies(draft, _journal->now());
    JournalPayment payment;
    payment.method = paymentMethod;
    payment.paid = paid;
    // Journaled as on its way at once: one durable commit before it leaves, not two. Should the
    // terminal stop before it left, the order is found uncertain, never lost.
    const std::optional<qint64> id = _journal->add(behindOthers ? EntryState::queued : EntryState::sending, draft,
                                                   bodies.primary, bodies.fallback, payment);
    if (!id) {
        // Nothing to keep it in: sent as it is, and a failure is the operator's to retry.
        const QString number = co_await repository->sendOrder(draft, bodies);
        _printTickets(number, draft, _journal->now());
        _cart->clearSubmitted(submitted);
        co_await refreshOrders();
        co_return number;
    }
    _basketOf.insert(*id, submitted);
    if (behindOthers) {
        const QString reference = _queueLocally(*_journal->entry(*id));
        _requestResend();
        co_return reference;
    }
    co_return co_await _placeEntry(*id, repository, true);
}

std::optional<qint64> AppState::recordCardApproval(double amount, std::optional<nlohmann::ordered_json> terminalAnswer,
                                                   std::optional<BasketSnapshot> snapshot)
{
    if (!snapshot)
        snapshot = snapshotBasket(true, cardText());
    const OrderDraft &draft = snapshot->draft;
    const OrderBodies bodies = _repository ? _repository->orderBodies(draft, _journal->now()) : OrderBodies();
    const std::optional<qint64> id =
        _journal->add(EntryState::approved, draft, bodies.primary, bodies.fallback,
                      JournalPayment{cardText(), true, amount, std::move(terminalAnswer)});
    if (id)
        _basketOf.insert(*id, snapshot->lines);
    return id;
}

BasketSnapshot AppState::snapshotBasket(bool paid, const QString &paymentMethod) const
{
    return BasketSnapshot{_cart->toDraft(paid, paymentMethod), _cart->lines()};
}

void AppState::holdCardPayment(const QString &id, double amount, BasketSnapshot snapshot, int share)
{
    _heldCardPayments.append(HeldCardPayment{id, amount, std::move(snapshot), share});
    while (_heldCardPayments.size() > maxHeldCardPayments) {
        qCWarning(lcState).noquote() << "The basket of card payment" << _heldCardPayments.constFirst().id
                                     << "is no longer kept: too many payments are still open";
        _heldCardPayments.removeFirst();
    }
}

void AppState::_onLatePaymentAnswer(const QString &id, const nlohmann::ordered_json &message)
{
    const auto held = std::find_if(_heldCardPayments.begin(), _heldCardPayments.end(),
                                   [&id](const HeldCardPayment &payment) { return payment.id == id; });
    // A decline or a cancel's acknowledgement settles nothing: the terminal may still approve it, and
    // that approval needs the basket it was taken for.
    if (!AgentClient::isApproved(message)) {
        qCInfo(lcState).noquote() << "Card payment" << id
                                  << "answered without an approval after its wait ended;"
                                  << (held == _heldCardPayments.end() ? "its basket is not known"
                                                                      : "its basket is kept");
        return;
    }
    if (held == _heldCardPayments.end()) {
        qCCritical(lcState).noquote() << "The card terminal approved payment" << id
                                      << "after its wait ended, and its basket is not known";
        return;
    }
    const HeldCardPayment payment = *held;
    _heldCardPayments.erase(held);
    // A share of the bill still waiting to be collected simply is collected: nothing to decide.
    if (payment.share >= 0 && shares() && _shares->next == payment.share) {
        collectShare(PaymentShare{cardText(), payment.amount}, message);
        qCWarning(lcState).noquote() << "Share" << payment.share + 1 << "of a divided bill approved after its wait ended";
        return;
    }
    // Money was taken: journaled before anyone decides anything, so it cannot be lost.
    const std::optional<qint64> entry = recordCardApproval(payment.amount, message, payment.snapshot);
    if (!entry)
        qCCritical(lcState).noquote() << "A late card approval of" << payment.amount
                                      << "could not be journaled:" << _journal->problem();
    _lateApprovals.append(LateCardApproval{entry.value_or(0), payment.amount});
    Q_EMIT lateCardApproval(entry.value_or(0), payment.amount);
    Q_EMIT lateApprovalsChanged();
}

double ShareCollection::collectedTotal() const
{
    qint64 pennies = 0;
    for (const PaymentShare &share : collected)
        pennies += qRound64(share.amount * 100.0);
    return static_cast<double>(pennies) / 100.0;
}

OrderDraft ShareCollection::draft() const
{
    OrderDraft order = snapshot.draft;
    QStringList texts;
    for (const PaymentShare &share : collected)
        texts.append(share.method);
    order.paid = true;
    order.paymentMethod = joinedPaymentText(texts);
    order.shares = collected;
    return order;
}

const ShareCollection *AppState::shares() const
{
    return _shares ? &*_shares : nullptr;
}

const ShareCollection &AppState::startShares(QList<double> amounts)
{
    _shares = ShareCollection{snapshotBasket(true, QString()), std::move(amounts), {}, 0, std::nullopt};
    _passZeroShares();
    Q_EMIT sharesChanged();
    return *_shares;
}

bool AppState::dropShares()
{
    if (!_shares)
        return true;
    if (!_shares->collected.isEmpty())
        return false;
    _shares.reset();
    Q_EMIT sharesChanged();
    return true;
}

void AppState::_passZeroShares()
{
    // A share of £0.00 is nobody's to pay, and never goes to the card terminal.
    while (_shares->next < _shares->amounts.size() && qRound64(_shares->amounts.at(_shares->next) * 100.0) == 0)
        ++_shares->next;
}

bool AppState::collectShare(PaymentShare share, std::optional<nlohmann::ordered_json> terminalAnswer)
{
    if (!_shares || _shares->complete())
        return false;
    _shares->collected.append(std::move(share));
    ++_shares->next;
    _passZeroShares();
    const OrderDraft draft = _shares->draft();
    const OrderBodies bodies = _repository ? _repository->orderBodies(draft, _journal->now()) : OrderBodies();
    const JournalPayment payment{draft.paymentMethod, true, _shares->collectedTotal(), std::move(terminalAnswer)};
    bool recorded = false;
    if (_shares->entry) {
        recorded = _journal->updatePayment(*_shares->entry, draft, bodies.primary, bodies.fallback, payment);
    } else if (const std::optional<qint64> id =
                   _journal->add(EntryState::approved, draft, bodies.primary, bodies.fallback, payment)) {
        _shares->entry = id;
        _basketOf.insert(*id, _shares->snapshot.lines);
        recorded = true;
    }
    if (!recorded)
        qCCritical(lcState).noquote() << "A collected share of" << _shares->collected.constLast().amount
                                      << "could not be journaled:" << _journal->problem();
    Q_EMIT sharesChanged();
    return recorded;
}

QCoro::Task<QString> AppState::placeShares()
{
    if (!shares() || !_shares->complete())
        throw std::logic_error("Not every share is settled");
    QString number;
    if (_shares->entry) {
        number = co_await placeApprovedOrder(*_shares->entry);
    } else {
        // Nothing could be journaled: the basket, which the checkout keeps unchanged meanwhile, is
        // placed with what was collected.
        const OrderDraft draft = _shares->draft();
        number = co_await placeOrder(true, draft.paymentMethod);
    }
    _shares.reset();
    Q_EMIT sharesChanged();
    co_return number;
}

void AppState::_dropLateApprovals()
{
    // Those journaled stay approved in the journal they were written to; the queue and its prompt at
    // sign-in take them over there. One the journal could not take is tied to no journal: it stays
    // on the list, to be put to the operator in the next session.
    const qsizetype before = _lateApprovals.size();
    _lateApprovals.removeIf([](const LateCardApproval &late) { return late.entryId > 0; });
    if (_lateApprovals.size() != before)
        Q_EMIT lateApprovalsChanged();
}

void AppState::_forgetLateApproval(qint64 entryId)
{
    const auto found = std::find_if(_lateApprovals.begin(), _lateApprovals.end(),
                                    [entryId](const LateCardApproval &late) { return late.entryId == entryId; });
    if (found == _lateApprovals.end())
        return;
    _lateApprovals.erase(found);
    Q_EMIT lateApprovalsChanged();
}

QCoro::Task<QString> AppState::placeLateApproval(qint64 entryId)
{
    // Decided: whatever placing brings, the entry is the order queue's from here (a refusal stays
    // there to be sent again), so it is not put to the operator a second time.
    _forgetLateApproval(entryId);
    co_return co_await placeApprovedOrder(entryId);
}

void AppState::refundLateApproval(qint64 entryId)
{
    _forgetLateApproval(entryId);
    if (entryId > 0 && !discardEntry(entryId))
        qCWarning(lcState).noquote() << "A late card approval to be refunded is no longer open:" << entryId;
}

QCoro::Task<QString> AppState::placeApprovedOrder(qint64 entryId)
{
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry)
        throw notInJournal();
    switch (entry->state) {
    case EntryState::placed:
        co_return entry->number;
    case EntryState::queued:
    case EntryState::sending:
        // On its way already.
        co_return entry->reference();
    case EntryState::uncertain:
        throw UncertainOrderError(entry->reference(), entry->error);
    case EntryState::discarded:
        throw discardedOrder();
    case EntryState::approved:
    case EntryState::rejected:
        break;
    }
    // A divided bill goes out once, when every share is settled. One left partly collected (the
    // terminal stopped, or it is still being collected at the checkout) would reach the kitchen and
    // the back office as paid in full; the shares taken stay in the journal for a refund.
    if (!entry->draft.shares.isEmpty()) {
        qint64 collected = 0;
        for (const PaymentShare &share : entry->draft.shares)
            collected += qRound64(share.amount * 100.0);
        const qint64 total = qRound64(entry->draft.total * 100.0);
        if (collected < total)
            throw std::runtime_error(QStringLiteral("Only %1 of %2 of this divided bill was collected. Finish it at the "
                                                    "checkout, or discard it and refund the shares on the card machine.")
                                         .arg(QString::number(double(collected) / 100.0, 'f', 2),
                                              QString::number(double(total) / 100.0, 'f', 2))
                                         .toStdString());
    }
    // Like any new order, it does not overtake orders that wait already.
    if (entry->state == EntryState::approved && _journal->queuedCount() > 0 &&
        _journal->setState(entryId, EntryState::queued)) {
        const QString reference = _queueLocally(*_journal->entry(entryId));
        _requestResend();
        co_return reference;
    }
    co_return co_await sendAgain(entryId);
}

QCoro::Task<QString> AppState::sendAgain(qint64 entryId)
{
    if (!_repository)
        throw std::logic_error("No session is open");
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry)
        throw notInJournal();
    if (entry->state == EntryState::placed)
        co_return entry->number;
    if (entry->state == EntryState::discarded)
        throw discardedOrder();
    if (entry->state == EntryState::sending)
        throw alreadySending();
    co_return co_await _placeEntry(entryId, _repository, false);
}

bool AppState::confirmPlaced(qint64 entryId, QString number)
{
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    // Only an order that may have reached the server can be there.
    if (!entry || (entry->state != EntryState::uncertain && entry->state != EntryState::rejected &&
                   entry->state != EntryState::queued))
        return false;
    if (!_journal->markPlaced(entryId, number.trimmed()))
        return false;
    // This terminal never printed it: the kitchen has not seen it.
    if (!entry->printed && _printTickets(number.trimmed(), entry->draft, entry->createdAt))
        _journal->markPrinted(entryId);
    if (const auto lines = _basketOf.find(entryId); lines != _basketOf.end()) {
        _cart->clearSubmitted(*lines);
        _basketOf.erase(lines);
    }
    return true;
}

bool AppState::discardEntry(qint64 entryId)
{
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry || entry->state == EntryState::sending || entry->state == EntryState::placed ||
        entry->state == EntryState::discarded)
        return false;
    _basketOf.remove(entryId);
    return _journal->setState(entryId, EntryState::discarded, entry->error);
}

bool AppState::discardOtherEntry(const QString &fileName, qint64 entryId)
{
    return _otherJournals->discard(fileName, entryId);
}

bool AppState::printOtherEntry(const QString &fileName, qint64 entryId)
{
    const QList<KeptJournalEntry> &kept = _otherJournals->entries();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptJournalEntry &other) {
        return other.fileName == fileName && other.entry.id == entryId;
    });
    if (found == kept.end())
        return false;
    return _printTickets(found->entry.reference(), found->entry.draft, found->entry.createdAt);
}

JournalPending AppState::pendingOnLeave() const
{
    return _journal->pending();
}

EntryState AppState::failureState(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const UnreadableAnswerException &) {
        // A success status came back, only its body was lost on the way: the order may be stored.
        return EntryState::uncertain;
    } catch (const ApiException &) {
        return EntryState::rejected;
    } catch (const HttpClientException &error) {
        return error.requestSent() ? EntryState::uncertain : EntryState::queued;
    } catch (...) {
        // Nothing says the request did not leave.
        return EntryState::uncertain;
    }
}

QCoro::Task<AppState::Delivery> AppState::_deliver(qint64 entryId, std::shared_ptr<PosRepository> repository,
                                                   bool claimed)
{
    Delivery delivery;
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (!entry || (entry->state == EntryState::sending) != claimed) {
        delivery.state = entry ? EntryState::sending : EntryState::rejected;
        delivery.failure = std::make_exception_ptr(entry ? alreadySending() : notInJournal());
        co_return delivery;
    }
    const quint64 journal = _journalSerial;
    // Nothing leaves before the journal says it is on its way: after a crash it is then known that
    // the server may have it.
    if (!claimed && !_journal->startSending(entryId)) {
        delivery.state = entry->state;
        delivery.failure = std::make_exception_ptr(std::runtime_error(_journal->problem().toStdString()));
        co_return delivery;
    }
    // Named, not a braced temporary: GCC 12 destroys aggregate temporaries of a co_await twice.
    OrderBodies bodies;
    bodies.primary = entry->body;
    bodies.fallback = entry->fallbackBody;
    const QPointer<AppState> alive(this);
    try {
        delivery.number = co_await repository->sendOrder(entry->draft, std::move(bodies));
        delivery.state = EntryState::placed;
    } catch (...) {
        delivery.failure = std::current_exception();
        delivery.state = failureState(delivery.failure);
    }
    // Closed meanwhile: the journal still says it was on its way, so the next start finds it
    // unconfirmed and the operator checks it, as after a crash.
    if (!alive)
        co_return delivery;
    if (journal != _journalSerial)
        co_return delivery;
    _noteServerOutcome(delivery.failure);
    if (delivery.state == EntryState::placed)
        _journal->markPlaced(entryId, delivery.number);
    else
        _journal->setState(entryId, delivery.state, failureText(delivery.failure));
    logDelivery(*entry, delivery.state, delivery.number, delivery.failure);
    co_return delivery;
}

QCoro::Task<QString> AppState::_placeEntry(qint64 entryId, std::shared_ptr<PosRepository> repository, bool claimed)
{
    const quint64 journal = _journalSerial;
    const QPointer<AppState> alive(this);
    const Delivery delivery = co_await _deliver(entryId, repository, claimed);
    if (!alive)
        throw terminalClosed();
    if (journal != _journalSerial) {
        // The session ended meanwhile; the operator still learns how it went.
        if (delivery.failure)
            std::rethrow_exception(delivery.failure);
        co_return delivery.number;
    }
    const std::optional<JournalEntry> entry = _journal->entry(entryId);
    if (entry && delivery.state == EntryState::placed) {
        if (!entry->printed && _printTickets(delivery.number, entry->draft, entry->createdAt))
            _journal->markPrinted(entryId);
        if (const auto lines = _basketOf.find(entryId); lines != _basketOf.end()) {
            _cart->clearSubmitted(*lines);
            _basketOf.erase(lines);
        }
        co_await refreshOrders();
        co_return delivery.number;
    }
    if (entry && delivery.state == EntryState::queued)
        co_return _queueLocally(*entry);
    if (entry && delivery.state == EntryState::uncertain) {
        // The journal holds it now; left in the basket it would be ordered twice.
        if (const auto lines = _basketOf.find(entryId); lines != _basketOf.end()) {
            _cart->clearSubmitted(*lines);
            _basketOf.erase(lines);
        }
        throw UncertainOrderError(entry->reference(), failureText(delivery.failure));
    }
    std::rethrow_exception(delivery.failure);
}

QString AppState::_queueLocally(const JournalEntry &entry)
{
    const QString reference = entry.reference();
    if (!entry.printed && _printTickets(reference, entry.draft, entry.createdAt))
        _journal->markPrinted(entry.id);
    if (const auto lines = _basketOf.find(entry.id); lines != _basketOf.end()) {
        _cart->clearSubmitted(*lines);
        _basketOf.erase(lines);
    }
    _updateResendTimer();
    Q_EMIT orderQueued(reference);
    return reference;
}

void AppState::_requestResend()
{
    if (_resending) {
        _resendRequested = true;
        return;
    }
    if (_sendingHeld() || _data.mode() != SessionMode::haldor || !_repository || _journal->waitingCount() == 0) {
        _updateResendTimer();
        return;
    }
    // Runs on by itself; it never throws.
    resendQueued();
}

void AppState::_updateResendTimer()
{
    if (_data.mode() == SessionMode::haldor && _journal->waitingCount() > 0) {
        if (!_resendTimer.isActive())
            _resendTimer.start();
    } else {
        _resendTimer.stop();
    }
}

QCoro::Task<void> AppState::resendQueued()
{
    if (_resending) {
        // The round under way goes on with whatever waits; this ends with it.
        _resendRequested = true;
        co_await qCoro(this, &AppState::resendFinished);
        co_return;
    }
    if (_data.mode() != SessionMode::haldor || !_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 journal = _journalSerial;
    // Nobody waits for this round: it must stop by itself when the terminal closes under it.
    const QPointer<AppState> alive(this);
    _resending = true;
    bool anyPlaced = false;
    do {
        _resendRequested = false;
        while (journal == _journalSerial && !_sendingHeld()) {
            const std::optional<JournalEntry> next = _journal->nextQueued();
            if (!next)
                break;
            const Delivery delivery = co_await _deliver(next->id, repository, false);
            if (!alive)
                co_return;
            if (journal != _journalSerial)
                break;
            if (delivery.state == EntryState::placed) {
                anyPlaced = true;
                // Its kitchen ticket went out when it was queued, unless the agent was away then.
                if (!next->printed && _printTickets(delivery.number, next->draft, next->createdAt))
                    _journal->markPrinted(next->id);
                continue;
            }
            // One the server refuses does not hold up the others; anything else means the server
            // cannot be relied on yet, and the rest wait for the next sign of it.
            if (delivery.state != EntryState::rejected)
                break;
        }
    } while (_resendRequested && journal == _journalSerial);
    _resending = false;
    if (journal == _journalSerial) {
        _updateResendTimer();
        if (anyPlaced)
            co_await refreshOrders();
        if (!alive)
            co_return;
    }
    Q_EMIT resendFinished();
}

QCoro::Task<void> AppState::setOrderStatus(OrderSummary order, OrderStatus status)
{
    if (!_repository)
        co_return;
    const std::shared_ptr<PosRepository> repository = _repository;
    const quint64 sessionSerial = _sessionSerial;
    const QPointer<AppState> alive(this);
    std::exception_ptr failure;
    try {
        co_await repository->updateOrderStatus(order, status);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive && sessionSerial == _sessionSerial)
        _noteServerOutcome(failure);
    if (failure)
        std::rethrow_exception(failure);
    qCInfo(lcState).noquote() << "Order" << order.number << "is now" << valueName(status);
    if (alive)
        co_await refreshOrders();
}

void AppState::_noteServerOutcome(const std::exception_ptr &failure)
{
    noteServerOutcome(_data, failure);
    if (failure)
        _noteExpiry(failure);
}

void AppState::_noteExpiry(const std::exception_ptr &failure)
{
    if (_data.mode() != SessionMode::haldor || !isSessionExpiry(failure))
        return;
    if (!_sessionExpired)
        qCWarning(lcState) << "The back office says the session expired";
    _sessionExpired = true;
    Q_EMIT sessionExpiryReported();
}

QCoro::Task<void> AppState::signOut()
{
    // Nothing more goes out for this session: the address in use may already be another server's.
    _signingOut = true;
    const QPointer<AppState> alive(this);
    if (_data.mode() == SessionMode::haldor)
        co_await _auth->logout();
    if (!alive)
        co_return;
    _signingOut = false;
    ++_sessionSerial;
    if (_repository)
        _repository->supersedeLoads();
    _repository.reset();
    _cart->clear();
    // What was not sent stays in the journal for the next session with this server and organisation.
    ++_journalSerial;
    _basketOf.clear();
    _resendTimer.stop();
    _journal->close();
    _journalFileName.clear();
    _dropLateApprovals();
    _shares.reset();
    _sessionExpired = false;
    _signedInUser.clear();
    _data.setSession(SessionMode::signedOut, std::nullopt, _config.tenancyName());
    qCInfo(lcState) << "Signed out";
}

nlohmann::ordered_json AppState::ticketRecord(const QString &number, const OrderDraft &draft, const QDateTime &time)
{
    using Record = nlohmann::ordered_json;
    Record record = Record::object();
    record["orderNumber"] = number.toStdString();
    record["service"] = serviceTypeLabel(draft.service).toStdString();
    record["table"] = draft.tableName ? Record(draft.tableName->toStdString()) : Record(nullptr);
    record["customer"] = draft.customerName.toStdString();
    record["phone"] = draft.phone.toStdString();
    record["address"] = draft.address.toStdString();
    record["note"] = draft.note.toStdString();
    // Amounts to the penny, as the screens show them: a printed sum of doubles would show its drift.
    record["total"] = Money::written(draft.total);
    Record lines = Record::array();
    for (const OrderDraftLine &line : draft.lines) {
        Record item = Record::object();
        item["qty"] = line.qty;
        item["name"] = line.name.toStdString();
        item["size"] = line.size.toStdString();
        item["modifiers"] = line.modifierText().toStdString();
        item["total"] = Money::lineAmount(line.unitPrice, line.qty);
        lines.push_back(std::move(item));
    }
    record["lines"] = std::move(lines);
    // What a receipt needs to add up, after the keys kitchen layouts already read.
    record["subtotal"] = Money::written(draft.subtotal);
    record["discount"] = Money::written(draft.discount);
    record["extraCharge"] = Money::written(draft.extraCharge);
    record["tips"] = Money::written(draft.tips);
    record["paymentMethod"] = draft.paymentMethod.toStdString();
    record["paid"] = draft.paid;
    record["time"] = time.isValid() ? time.toUTC().toString(Qt::ISODate).toStdString() : std::string();
    // A bill paid in shares: the receipt lists each share with its method and amount.
    if (!draft.shares.isEmpty()) {
        Record paidShares = Record::array();
        for (const PaymentShare &share : draft.shares)
            paidShares.push_back(Record{{"method", share.method.toStdString()}, {"amount", Money::written(share.amount)}});
        record["shares"] = std::move(paidShares);
    }
    return record;
}

bool AppState::_printTickets(const QString &number, const OrderDraft &draft, const QDateTime &time)
{
    if (_agent->state() != Agent::AgentState::connected)
        return false;
    const nlohmann::ordered_json record = ticketRecord(number, draft, time);
    const bool sent = _agent->print(record, QStringLiteral("KitchenTicket"));
    if (draft.paid)
        _agent->print(record, QStringLiteral("Receipt58m"));
    return sent;
}
