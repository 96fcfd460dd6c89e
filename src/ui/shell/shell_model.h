#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include "state/app_state.h"

// What the home shell's header and tab bar show, derived from the application state and the agent
// link and recomputed whenever either announces a change.
class ShellModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int ordersBadge READ ordersBadge NOTIFY changed)
    Q_PROPERTY(int tablesBadge READ tablesBadge NOTIFY changed)
    Q_PROPERTY(QString serverLabel READ serverLabel NOTIFY changed)
    Q_PROPERTY(QColor serverColor READ serverColor NOTIFY changed)
    Q_PROPERTY(QString agentLabel READ agentLabel NOTIFY changed)
    Q_PROPERTY(QColor agentColor READ agentColor NOTIFY changed)

public:
    explicit ShellModel(QObject *parent = nullptr);

    AppState *state() const { return _state; }
    void setState(AppState *state);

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
    // Applies a choice of the operator menu: "lang_en", "lang_fa", "lang_ar" or "out".
    Q_INVOKABLE void choose(const QString &value);
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void stateChanged();
    void changed();
    // A change of settings could not be written.
    void failed(const QString &message);

private:
    QPointer<AppState> _state;
    QMetaObject::Connection _stateConnection;
    QMetaObject::Connection _agentConnection;
};
