#pragma once

#include "agent/agent_client.h"
#include "config/app_config.h"
#include "state/app_state.h"
#include "state/session_data.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The settings screen: server and organisation, the store id, the local agent (address, state,
// printers, devices, a test ticket), the language and the brand.
//
// The store id and agent address fields are filled from the settings once, when the settings are
// first given, and then hold what the operator types until the screen closes: a change of settings
// made meanwhile (a save included) never overwrites the typing.
class SettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppConfig *config READ config WRITE setConfig NOTIFY dependenciesChanged)
    Q_PROPERTY(AgentClient *agent READ agent WRITE setAgent NOTIFY dependenciesChanged)
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)

    Q_PROPERTY(QString serverTitle READ serverTitle NOTIFY changed)
    Q_PROPERTY(QString serverSubtitle READ serverSubtitle NOTIFY changed)
    Q_PROPERTY(QString organisationTitle READ organisationTitle NOTIFY changed)
    Q_PROPERTY(QString organisationSubtitle READ organisationSubtitle NOTIFY changed)
    Q_PROPERTY(QString storeText READ storeText WRITE setStoreText NOTIFY fieldsChanged)
    Q_PROPERTY(QString agentText READ agentText WRITE setAgentText NOTIFY fieldsChanged)
    Q_PROPERTY(bool savingStore READ savingStore NOTIFY changed)
    Q_PROPERTY(QString agentTitle READ agentTitle NOTIFY changed)
    Q_PROPERTY(QString agentStateLabel READ agentStateLabel NOTIFY changed)
    Q_PROPERTY(QColor agentStateColor READ agentStateColor NOTIFY changed)
    Q_PROPERTY(bool canTestPrint READ canTestPrint NOTIFY changed)
    Q_PROPERTY(QStringList printers READ printers NOTIFY changed)
    Q_PROPERTY(QStringList devices READ devices NOTIFY changed)
    Q_PROPERTY(QString agentError READ agentError NOTIFY changed)
    // [{code, name}] in the order offered; names in their own language.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed)
    Q_PROPERTY(QString brandTitle READ brandTitle NOTIFY dependenciesChanged)
    Q_PROPERTY(QString brandContacts READ brandContacts NOTIFY dependenciesChanged)
    Q_PROPERTY(QString poweredBy READ poweredBy NOTIFY dependenciesChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    // Where the log files are, in the platform's own spelling, for support.
    Q_PROPERTY(QString logFolder READ logFolder NOTIFY changed)

public:
    explicit SettingsModel(QObject *parent = nullptr);

    AppConfig *config() const { return _config; }
    // The first settings given also fill the two fields.
    void setConfig(AppConfig *config);
    AgentClient *agent() const { return _agent; }
    void setAgent(AgentClient *agent);
    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);

    QString serverTitle() const;
    QString serverSubtitle() const;
    QString organisationTitle() const;
    QString organisationSubtitle() const;
    QString storeText() const { return _storeText; }
    void setStoreText(const QString &text);
    QString agentText() const { return _agentText; }
    void setAgentText(const QString &text);
    bool savingStore() const { return _savingStore; }
    QString agentTitle() const;
    QString agentStateLabel() const;
    QColor agentStateColor() const;
    bool canTestPrint() const;
    QStringList printers() const;
    QStringList devices() const;
    QString agentError() const;
    QVariantList languages() const;
    QString localeCode() const;
    QString brandTitle() const;
    QString brandContacts() const;
    QString poweredBy() const;
    QString versionText() const;
    QString logFolder() const;

    // The text "Copy diagnostics" puts on the clipboard (see Diagnostics).
    QString diagnosticsText() const;

    // Stores the store id field, trimmed (empty: no store filter), reloads the session's data and
    // then says "Saved".
    Q_INVOKABLE void saveStore();
    // Stores the agent address field; the agent link follows the new address. The field keeps the
    // text as typed.
    Q_INVOKABLE void saveAgent();
    // Sends the test ticket to the agent: "Print sent", or "Agent not connected" when the link is
    // down.
    Q_INVOKABLE void testPrint();
    // One of the supported languages by its code; other codes change nothing.
    Q_INVOKABLE void chooseLanguage(const QString &code);
    // Puts the diagnostics on the clipboard for a support call, then says "Diagnostics copied".
    Q_INVOKABLE void copyDiagnostics();

Q_SIGNALS:
    void dependenciesChanged();
    void changed();
    void fieldsChanged();
    // A confirmation toast.
    void notice(const QString &message);
    // An error toast.
    void failed(const QString &message);

private:
    // Another object followed: everything shown may read differently.
    void _dependencyReplaced();
    QPointer<AppConfig> _config;
    QPointer<AgentClient> _agent;
    QPointer<SessionData> _session;
    QPointer<AppState> _commands;
    QMetaObject::Connection _configConnection;
    QMetaObject::Connection _agentConnection;
    QMetaObject::Connection _sessionConnection;
    QMetaObject::Connection _settingsConnection;
    bool _fieldsFilled = false;
    QString _storeText;
    QString _agentText;
    bool _savingStore = false;
};
