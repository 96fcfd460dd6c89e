#pragma once

#include "api/auth_api.h"
#include "domain/models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace Session {
Q_NAMESPACE
// haldor is a signed-in back-office session.
enum class SessionMode { signedOut, demo, haldor };
Q_ENUM_NS(SessionMode)
} // namespace Session
using Session::SessionMode;

// What a session has loaded and how it stands: its mode and names, the catalogue, the orders, the
// floor plan, whether a load runs and the last loading failure. The application state writes it;
// screens and their view models only read it. Each part announces its own changes, so a screen
// that shows orders is not disturbed by a reloaded menu.
class SessionData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY sessionChanged)
    Q_PROPERTY(bool demo READ isDemo NOTIFY sessionChanged)
    Q_PROPERTY(QString operatorName READ operatorName NOTIFY sessionChanged)
    Q_PROPERTY(QString storeName READ storeName NOTIFY sessionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)

public:
    using QObject::QObject;

    SessionMode mode() const { return _mode; }
    bool signedIn() const { return _mode != SessionMode::signedOut; }
    bool isDemo() const { return _mode == SessionMode::demo; }
    const std::optional<SessionInfo> &session() const { return _session; }
    QString operatorName() const;
    QString storeName() const;
    const Catalog &catalog() const { return _catalog; }
    const QList<OrderSummary> &orders() const { return _orders; }
    const QList<TableInfo> &tables() const { return _tables; }
    bool busy() const { return _busy; }
    const std::optional<QString> &error() const { return _error; }
    QString errorText() const { return _error.value_or(QString()); }
    bool hasError() const { return _error.has_value(); }

    // A new session (or none): its names, with the store's name to show when the back office gave
    // none. Empties the loaded data.
    void setSession(SessionMode mode, std::optional<SessionInfo> session, QString fallbackStoreName);
    // The organisation's name from the settings, shown while the session has none of its own.
    void setFallbackStoreName(QString name);
    void setCatalog(Catalog catalog);
    void setOrders(QList<OrderSummary> orders);
    void setTables(QList<TableInfo> tables);
    void setBusy(bool busy);
    void setError(std::optional<QString> error);

Q_SIGNALS:
    void sessionChanged();
    void catalogChanged();
    void ordersChanged();
    void tablesChanged();
    void busyChanged();
    void errorChanged();

private:
    SessionMode _mode = SessionMode::signedOut;
    std::optional<SessionInfo> _session;
    QString _fallbackStoreName;
    Catalog _catalog;
    QList<OrderSummary> _orders;
    QList<TableInfo> _tables;
    bool _busy = false;
    std::optional<QString> _error;
};
