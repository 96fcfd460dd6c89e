/*
 * Computes the header's and tab bar's texts, counts and colours afresh on each read, so no cached
 * value can go stale. Signals from the session, settings and agent are all passed on as one
 * changed signal, which makes bound screens read again. The objects are held by QPointer, so the
 * null checks cover one that was destroyed as well as one not set yet. Commands run as coroutines
 * through runTask, and a failure comes back as text in the failed signal.
 */
#include "shell_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "shell_logic.h"
#include "state/app_state.h"
#include "ui/task_runner.h"
#include "ui/theme.h"

ShellModel::ShellModel(QObject *parent)
    : QObject(parent)
{}

void ShellModel::setSession(SessionData *session)
{
    // The header and the badges show the session's names, its error and its counts.
    if (!assignFollowed(_session, session, _sessionConnections,
                        {&SessionData::sessionChanged, &SessionData::ordersChanged, &SessionData::tablesChanged,
                         &SessionData::errorChanged},
                        this, &ShellModel::changed))
        return;
    _dependencyReplaced();
}

void ShellModel::setConfig(AppConfig *config)
{
    if (!assignFollowed(_config, config, _configConnection, &AppConfig::changed, this, &ShellModel::changed))
        return;
    _dependencyReplaced();
}

void ShellModel::setAgent(AgentClient *agent)
{
    if (!assignFollowed(_agent, agent, _agentConnection, &AgentClient::changed, this, &ShellModel::changed))
        return;
    _dependencyReplaced();
}

void ShellModel::setCommands(AppState *commands)
{
    // No displayed property reads the commands object, so replacing it announces
    // dependenciesChanged but not changed.
    assignProperty(_commands, commands, this, &ShellModel::dependenciesChanged);
}

QString ShellModel::title() const
{
    if (!_config || !_session)
        return QString();
    return _config->brand().displayName + QStringLiteral("  ·  ") + _session->storeName();
}

int ShellModel::ordersBadge() const
{
    // Without a session the badge counts 0, as it does for a session with no open orders.
    return _session ? openOrderCount(_session->orders()) : 0;
}

int ShellModel::tablesBadge() const
{
    return _session ? busyTableCount(_session->tables()) : 0;
}

QString ShellModel::serverLabel() const
{
    if (!_session || !_config)
        return QString();
    if (_session->isDemo())
        return Strings::t(QStringLiteral("Demo mode"));
    return Strings::t(QStringLiteral("Server")) + QStringLiteral(": ") + serverAddressLabel(_config->apiBaseUrl());
}

QColor ShellModel::serverColor() const
{
    // Demo mode is tested before the error, so a demo session with an error stays orange.
    if (_session && _session->isDemo())
        return Theme::orange();
    // With no session at all the colour is green, while serverLabel is empty.
    return _session && _session->hasError() ? Theme::red() : Theme::green();
}

QString ShellModel::agentLabel() const
{
    if (!_agent)
        return QString();
    return Strings::t(QStringLiteral("Local agent")) + QStringLiteral(": ") + Strings::t(_agent->stateLabel());
}

QColor ShellModel::agentColor() const
{
    return Theme::agentStateColor(_agent ? _agent->state() : AgentState::disabled);
}

QString ShellModel::tabLabel(int index) const
{
    static const char *const labels[] = {"Menu", "Orders", "Tables", "Management"};
    // The upper bound must follow the labels array: four entries allow indexes 0 to 3.
    if (index < 0 || index > 3)
        return QString();
    // Capitals come after the translation because the lookup is given the text as written in the
    // array, "Menu" and not "MENU".
    return Strings::t(QString::fromLatin1(labels[index])).toUpper();
}

void ShellModel::chooseLanguage(const QString &code)
{
    if (!_config || !Strings::isSupported(code))
        return;
    // An empty string means the choice succeeded; other text is the failure to show.
    const QString failure = _config->chooseLocale(code);
    if (!failure.isEmpty())
        Q_EMIT failed(failure);
}

void ShellModel::signOut()
{
    if (!_commands)
        return;
    runTask(this, _commands->signOut(), [] {}, [this](const QString &failure) { Q_EMIT failed(failure); });
}

bool ShellModel::leavingEmptiesBasket() const
{
    return _commands && !_commands->cart().isEmpty();
}

QString ShellModel::leaveQuestion(const QString &journalWarning) const
{
    // Without a commands object the basket's part is empty and only the journal's warning can
    // contribute.
    const QString basket =
        _commands ? basketLeaveWarning(_commands->cart().itemCount(), _commands->cart().total()) : QString();
    return leaveMessage(journalWarning, basket);
}

void ShellModel::refresh()
{
    if (!_commands)
        return;
    // A failed load shows as the session's error (the server dot turns red).
    runTask(this, _commands->refreshAll(), [] {}, [this](const QString &failure) { Q_EMIT failed(failure); });
}

void ShellModel::_dependencyReplaced()
{
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}
