#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include "agent/agent_client.h"
#include "config/app_config.h"
#include "state/app_state.h"
#include "state/session_data.h"

#include <QtQmlIntegration/qqmlintegration.h>

// What the home shell's header and tab bar show, derived from the session's data, the settings
// and the agent link and recomputed whenever one of them announces a change; and the operator
// menu's commands.
class ShellModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    Q_PROPERTY(AppConfig *config READ config WRITE setConfig NOTIFY dependenciesChanged)
    Q_PROPERTY(AgentClient *agent READ agent WRITE setAgent NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int ordersBadge READ ordersBadge NOTIFY changed)
    Q_PROPERTY(int tablesBadge READ tablesBadge NOTIFY changed)
    Q_PROPERTY(QString serverLabel READ serverLabel NOTIFY changed)
    Q_PROPERTY(QColor serverColor READ serverColor NOTIFY changed)
    Q_PROPERTY(QString agentLabel READ agentLabel NOTIFY changed)
    Q_PROPERTY(QColor agentColor READ agentColor NOTIFY changed)

public:
    explicit ShellModel(QObject *parent = nullptr);

    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    AppConfig *config() const { return _config; }
    void setConfig(AppConfig *config);
    AgentClient *agent() const { return _agent; }
    void setAgent(AgentClient *agent);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);

    // Brand name, "  ·  ", store name.
    QString title() const;
    // Pending and accepted orders; busy tables.
    int ordersBadge() const;
    int tablesBadge() const;
    QString serverLabel() const;
    QColor serverColor() const;
    QString agentLabel() const;
    QColor agentColor() const;

    // The tab labels as the tab bar shows them: translated, then in capitals.
    Q_INVOKABLE QString tabLabel(int index) const;
    // The operator menu: a language by its code (one of the supported ones; others change
    // nothing), or signing out.
    Q_INVOKABLE void chooseLanguage(const QString &code);
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void refresh();
    // Leaving would empty a basket with something in it: signing out or closing asks first.
    Q_INVOKABLE bool leavingEmptiesBasket() const;
    // The question before leaving, with the journal's warning (may be empty) and the basket's.
    Q_INVOKABLE QString leaveQuestion(const QString &journalWarning) const;

Q_SIGNALS:
    void dependenciesChanged();
    void changed();
    // A change of settings could not be written.
    void failed(const QString &message);

private:
    // Another object followed: everything shown may read differently.
    void _dependencyReplaced();
    QPointer<SessionData> _session;
    QPointer<AppConfig> _config;
    QPointer<AgentClient> _agent;
    QPointer<AppState> _commands;
    QList<QMetaObject::Connection> _sessionConnections;
    QMetaObject::Connection _configConnection;
    QMetaObject::Connection _agentConnection;
};
