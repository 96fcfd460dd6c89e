#include "app_state.h"

#include "l10n/strings.h"

AppState::AppState(AppConfig &config, QObject *parent)
    : QObject(parent)
    , _config(config)
    , _agent(std::make_unique<AgentClient>())
    , _cart(std::make_unique<Cart>())
    , _printer(std::make_unique<TicketPrinter>(*_agent))
    , _session(std::make_unique<SessionKeeper>(config))
    , _outbox(std::make_unique<OrderOutbox>(*_session, config, *_cart, *_printer))
    , _desk(std::make_unique<PaymentDesk>(*_outbox, *_cart, *_agent))
{
    _applyLocale();
    connect(&_config, &AppConfig::changed, this, &AppState::_onConfig);
    _forwardSignals();

    // Everything that lives for a session starts with it, before the session is announced, so
    // screens that open with it already see what waits in its journal.
    connect(_session.get(), &SessionKeeper::starting, this, [this](SessionMode mode) {
        _cart->clear();
        _outbox->open(mode);
        _desk->endSession();
        _openAgentLink();
    });
    // What was not sent stays in the journal for the next session with this server and organisation.
    connect(_session.get(), &SessionKeeper::ending, this, [this] {
        _cart->clear();
        _outbox->close();
        _desk->endSession();
    });
    connect(_session.get(), &SessionKeeper::started, _outbox.get(), &OrderOutbox::requestResend);
    connect(_session.get(), &SessionKeeper::sessionRenewed, _outbox.get(), &OrderOutbox::requestResend);
    // Any answer from the back office means it can be reached again: waiting orders go then. Queued,
    // so the resend never starts inside another request's completion.
    OrderOutbox *outbox = _outbox.get();
    _session->api().setSuccessListener(
        [outbox] { QMetaObject::invokeMethod(outbox, &OrderOutbox::requestResend, Qt::QueuedConnection); });
}

AppState::~AppState() = default;

void AppState::_forwardSignals()
{
    // Connected before the rooms' own reactions to them, so screens hear of a change first.
    connect(_outbox.get(), &OrderOutbox::orderQueued, this, &AppState::orderQueued);
    connect(_outbox.get(), &OrderOutbox::resendFinished, this, &AppState::resendFinished);
    connect(_outbox.get(), &OrderOutbox::journalNoticesChanged, this, &AppState::journalNoticesChanged);
    connect(_desk.get(), &PaymentDesk::sharesChanged, this, &AppState::sharesChanged);
    connect(_desk.get(), &PaymentDesk::lateCardApproval, this, &AppState::lateCardApproval);
    connect(_desk.get(), &PaymentDesk::lateApprovalsChanged, this, &AppState::lateApprovalsChanged);
    connect(_session.get(), &SessionKeeper::sessionExpiryReported, this, &AppState::sessionExpiryReported);
    connect(_session.get(), &SessionKeeper::sessionRenewed, this, &AppState::sessionRenewed);
}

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
    _session->data().setFallbackStoreName(_config.tenancyName());
    Q_EMIT settingsApplied();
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
