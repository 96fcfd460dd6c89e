/*
 * Feeds the settings screen from four objects handed in through setters. Each setter follows a
 * signal of its object and passes it on as changed, upon which QML reads the getters again; they
 * work out their values afresh instead of caching them. While an object is missing its getters
 * fall back to empty or disabled values, so the setters may run in any order. The save and choose
 * actions write through the config and report by notice or failed; saveStore alone also waits for
 * a task.
 */
#include "settings_model.h"

#include "common/property.h"

#include "settings_logic.h"

#include "app/diagnostics.h"
#include "app/logging.h"
#include "l10n/strings.h"
#include "ui/task_runner.h"
#include "ui/theme.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent)
{}

void SettingsModel::setConfig(AppConfig *config)
{
    // A false result ends the setter before the fields are filled or any signal goes out; the
    // other setters rely on the same check.
    if (!assignFollowed(_config, config, _configConnection, &AppConfig::changed, this, &SettingsModel::changed))
        return;
    // A null config does not use up the one filling: the first real one still fills the fields. A
    // second config replaces what the getters read but leaves the typed text alone.
    if (config && !_fieldsFilled) {
        _fieldsFilled = true;
        _storeText = config->storeId();
        _agentText = config->agentUrl();
        Q_EMIT fieldsChanged();
    }
    _dependencyReplaced();
}

void SettingsModel::setAgent(AgentClient *agent)
{
    if (!assignFollowed(_agent, agent, _agentConnection, &AgentClient::changed, this, &SettingsModel::changed))
        return;
    _dependencyReplaced();
}

void SettingsModel::setSession(SessionData *session)
{
    if (!assignFollowed(_session, session, _sessionConnection, &SessionData::sessionChanged, this, &SettingsModel::changed))
        return;
    _dependencyReplaced();
}

void SettingsModel::setCommands(AppState *commands)
{
    // The translated lines are worked out again once a new language is in force.
    if (!assignFollowed(_commands, commands, _settingsConnection, &AppState::settingsApplied, this,
                        &SettingsModel::changed))
        return;
    // Unlike the other setters this one does not emit changed, because none of the displayed lines
    // reads _commands; it only serves saveStore and the settingsApplied connection.
    Q_EMIT dependenciesChanged();
}

QString SettingsModel::serverTitle() const
{
    return _config ? _config->apiBaseUrl() : QString();
}

QString SettingsModel::serverSubtitle() const
{
    if (!_config)
        return QString();
    // Any stored address counts, whatever its value.
    return ::serverSubtitle(_config->buildDefaultApiBaseUrl(), _config->apiBaseUrlOverride().has_value());
}

QString SettingsModel::organisationTitle() const
{
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes no argument, and the call would not compile.
    return ::organisationTitle(_config ? _config->tenancyName() : QString());
}

QString SettingsModel::organisationSubtitle() const
{
    if (!_session)
        return QString();
    return ::organisationSubtitle(_session->isDemo(), _session->operatorName());
}

void SettingsModel::setStoreText(const QString &text)
{
    assignProperty(_storeText, text, this, &SettingsModel::fieldsChanged);
}

void SettingsModel::setAgentText(const QString &text)
{
    assignProperty(_agentText, text, this, &SettingsModel::fieldsChanged);
}

QString SettingsModel::agentTitle() const
{
    return agentPanelTitle();
}

QString SettingsModel::agentStateLabel() const
{
    return _agent ? Strings::t(_agent->stateLabel()) : QString();
}

QColor SettingsModel::agentStateColor() const
{
    // Without an agent the colour is the one for a disabled link, so the screen has a valid colour
    // from the start.
    return Theme::agentStateColor(_agent ? _agent->state() : AgentState::disabled);
}

bool SettingsModel::canTestPrint() const
{
    return _agent && ::canTestPrint(_agent->state());
}

QStringList SettingsModel::printers() const
{
    return _agent ? _agent->printers() : QStringList();
}

QStringList SettingsModel::devices() const
{
    QStringList names;
    if (!_agent)
        return names;
    for (const nlohmann::ordered_json &device : _agent->devices())
        names << deviceChipText(device);
    return names;
}

QString SettingsModel::agentError() const
{
    return _agent ? agentErrorLine(_agent->state(), _agent->lastError()) : QString();
}

QVariantList SettingsModel::languages() const
{
    QVariantList list;
    for (const Strings::Language &language : Strings::supportedLanguages())
        list.append(QVariantMap{{QStringLiteral("code"), language.code}, {QStringLiteral("name"), language.name}});
    return list;
}

QString SettingsModel::localeCode() const
{
    return _config ? _config->localeCode() : QString();
}

QString SettingsModel::brandTitle() const
{
    return _config ? ::brandTitle(_config->brand()) : QString();
}

QString SettingsModel::brandContacts() const
{
    return _config ? ::brandContacts(_config->brand()) : QString();
}

QString SettingsModel::poweredBy() const
{
    return _config ? _config->brand().poweredBy : QString();
}

QString SettingsModel::versionText() const
{
    return Strings::t(QStringLiteral("Version")) + QStringLiteral(": ") + QCoreApplication::applicationVersion();
}

QString SettingsModel::logFolder() const
{
    const QString file = Logging::filePath();
    // The file name is cut off, so "/logs/pos/a.log" shows as "/logs/pos". When no file path is
    // known the default folder stands in.
    return QDir::toNativeSeparators(file.isEmpty() ? Logging::defaultFolder() : QFileInfo(file).absolutePath());
}

QString SettingsModel::diagnosticsText() const
{
    return Diagnostics::text(Diagnostics::collect(_config ? _config->settingsPath() : QString()));
}

void SettingsModel::copyDiagnostics()
{
    // Without a clipboard nothing is copied, so no notice claims it was.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(diagnosticsText());
        Q_EMIT notice(Strings::t(QStringLiteral("Diagnostics copied")));
    }
}

void SettingsModel::saveStore()
{
    // A second save is ignored while the first one's reload still runs.
    if (!_config || _savingStore)
        return;
    try {
        // Only the stored value is trimmed: " 12 " is saved as "12" while the field keeps its
        // spaces. If the config throws, the method ends here and no reload starts.
        _config->setStoreId(_storeText.trimmed());
    } catch (const SettingsError &error) {
        Q_EMIT failed(error.message());
        return;
    }
    // With no commands there is nothing to reload, so the save is complete at this point.
    if (!_commands) {
        Q_EMIT notice(Strings::t(QStringLiteral("Saved")));
        return;
    }
    // Set before the task starts, so that the guard above holds for its whole run. Both callbacks
    // must clear it, or no further save would get past that guard.
    _savingStore = true;
    Q_EMIT changed();
    // A failed load shows where the session shows its errors; the id is saved either way.
    runTask(
        this, _commands->refreshAll(),
        [this] {
            // Cleared before changed goes out, because bindings read savingStore again during that
            // signal.
            _savingStore = false;
            Q_EMIT changed();
            Q_EMIT notice(Strings::t(QStringLiteral("Saved")));
        },
        [this](const QString &failure) {
            _savingStore = false;
            Q_EMIT changed();
            Q_EMIT failed(failure);
        });
}

void SettingsModel::saveAgent()
{
    if (!_config)
        return;
    try {
        // The text is passed on as typed, without the trimming the store id gets. Success gives no
        // notice; only a SettingsError is reported.
        _config->setAgentUrl(_agentText);
    } catch (const SettingsError &error) {
        Q_EMIT failed(error.message());
    }
}

// The confirmation needs both an agent and a true result from print. A missing agent and a print
// that returns false end in the same failure message.
void SettingsModel::testPrint()
{
    // Neither text is translated: they are the agent link's own words.
    if (_agent && _agent->print(testPrintTicket(), QString::fromLatin1(testPrintReport)))
        Q_EMIT notice(QStringLiteral("Print sent"));
    else
        Q_EMIT failed(QStringLiteral("Agent not connected"));
}

void SettingsModel::chooseLanguage(const QString &code)
{
    if (!_config || !Strings::isSupported(code))
        return;
    // Failure comes back as text here, not as an exception, and an empty text means success.
    // Nothing is emitted on success: the translated lines are read again through the
    // settingsApplied connection made in setCommands.
    const QString failure = _config->chooseLocale(code);
    if (!failure.isEmpty())
        Q_EMIT failed(failure);
}

void SettingsModel::_dependencyReplaced()
{
    // Both signals are needed because the properties are split between them: the brand lines and
    // the objects themselves notify through dependenciesChanged, most other lines through changed.
    Q_EMIT dependenciesChanged();
    Q_EMIT changed();
}
