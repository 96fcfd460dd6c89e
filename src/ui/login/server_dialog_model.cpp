/*
 * Edits, tests and saves the server address, and signs the operator out when the address moves
 * away from the server of a running back-office session. The field holds a working copy, filled
 * from the config when that is set. Testing and saving both decide whether the session must end
 * before they act, and end it only after success. Test results and save failures share one result
 * text.
 */
#include "server_dialog_model.h"

#include "common/property.h"

#include "ui/orders/queue_logic.h"

#include "l10n/strings.h"
#include "state/app_state.h"
#include "ui/task_runner.h"

ServerDialogModel::ServerDialogModel(QObject *parent)
    : QObject(parent)
{}

void ServerDialogModel::setConfig(AppConfig *config)
{
    if (_config == config)
        return;
    _config = config;
    _address = config ? config->apiBaseUrl() : QString();
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}

void ServerDialogModel::setCommands(AppState *commands)
{
    assignProperty(_commands, commands, this, &ServerDialogModel::dependenciesChanged);
}

void ServerDialogModel::setAddress(const QString &address)
{
    assignProperty(_address, address, this, &ServerDialogModel::changed);
}

QString ServerDialogModel::defaultAddress() const
{
    return _config ? _config->buildDefaultApiBaseUrl() : QString();
}

QString ServerDialogModel::exampleAddress() const
{
    const QString address = defaultAddress();
    // An empty default stays empty, so the hint is never a lone "/".
    return address.isEmpty() ? address : address + QLatin1Char('/');
}

void ServerDialogModel::resetToDefault()
{
    setAddress(defaultAddress());
}

void ServerDialogModel::testConnection()
{
    if (_testing || !_commands)
        return;
    _testing = true;
    Q_EMIT changed();
    // Taken before the test starts, because the test may store the new address; comparing
    // afterwards would then find no difference and leave the session running.
    const bool endsSession = changesSession();
    runTask(
        this, _commands->testConnection(_address),
        [this, endsSession] {
            _finishTest(QStringLiteral("✓ ") + Strings::t(QStringLiteral("Connection OK")));
            // The address stays: requests go to the new server from now on.
            if (endsSession)
                _endSession();
        },
        [this](const QString &failure) { _finishTest(QStringLiteral("✗ ") + failure); });
}

bool ServerDialogModel::changesSession() const
{
    // The field is normalised first, so another spelling of the stored address does not count as a
    // change.
    return _commands && _config && _commands->mode() == SessionMode::haldor &&
           normalizeBaseUrl(_address) != _config->apiBaseUrl();
}

QString ServerDialogModel::changeQuestion() const
{
    if (!changesSession())
        return QString();
    // Filled only so that serverLabel() can name the current server and organisation in the
    // question.
    KeptJournalEntry session;
    session.server = _config->apiBaseUrl();
    session.organisation = _config->tenancyName().trimmed();
    QStringList lines{Strings::t(QStringLiteral("Changing the server signs you out: sign in again on the new server."))};
    const QString waiting = QueueLogic::changeServerQuestion(_commands->journal().pending(), session.serverLabel());
    if (!waiting.isEmpty())
        lines.append(waiting);
    return lines.join(QLatin1Char('\n'));
}

// The mode is checked again because the session may have ended while a test ran. Neither outcome
// of the sign-out touches the dialog's state.
void ServerDialogModel::_endSession()
{
    // What was not sent stays in the old server's journal; the queue shows it from any session.
    if (_commands && _commands->mode() == SessionMode::haldor)
        runTask(this, _commands->signOut(), [] {}, [](const QString &) {});
}

void ServerDialogModel::_finishTest(const QString &result)
{
    _result = result;
    _testing = false;
    Q_EMIT changed();
}

QString ServerDialogModel::save()
{
    if (!_config)
        return QString();
    const bool endsSession = changesSession();
    try {
        _config->setApiBaseUrl(_address);
    } catch (const std::exception &error) {
        _result = QStringLiteral("✗ ") + QString::fromUtf8(error.what());
        Q_EMIT changed();
        // Leaves before _endSession(), so a failed write keeps the operator signed in.
        return QString();
    }
    if (endsSession)
        _endSession();
    return _config->apiBaseUrl();
}
