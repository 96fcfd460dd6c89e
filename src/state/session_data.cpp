/*
 * Holds what a session has loaded and announces each part through its own signal. setSession()
 * swaps the identity and empties catalogue, orders and tables, which their own setters then fill
 * again. Those setters store the new value before they emit, so a directly connected slot that
 * reads back through the getters sees the new state.
 */
#include "session_data.h"

#include "common/property.h"

#include <QThreadPool>
#include <utility>

QString SessionData::operatorName() const
{
    if (_session)
        return _session->userDisplayName;
    if (_mode == SessionMode::demo)
        return QStringLiteral("Demo Manager");
    return QString();
}

QString SessionData::storeName() const
{
    // A session with an empty tenant name falls through, so outside demo mode it shows the
    // fallback name.
    if (_session && !_session->tenantName.isEmpty())
        return _session->tenantName;
    if (_mode == SessionMode::demo)
        return QStringLiteral("Demo Pizza & Grill");
    return _fallbackStoreName;
}

void SessionData::setSession(SessionMode mode, std::optional<SessionInfo> session, QString fallbackStoreName)
{
    _mode = mode;
    _session = std::move(session);
    _fallbackStoreName = std::move(fallbackStoreName);
    // Noted before the clearing below, so that a part which was already empty stays silent: with
    // only orders loaded, sessionChanged() and ordersChanged() are emitted.
    const bool hadCatalog = !_catalog.products.isEmpty() || !_catalog.categories.isEmpty();
    const bool hadOrders = !_orders.isEmpty();
    const bool hadTables = !_tables.isEmpty();
    _catalog = Catalog();
    _orders.clear();
    _tables.clear();
    Q_EMIT sessionChanged();
    if (hadCatalog)
        Q_EMIT catalogChanged();
    if (hadOrders)
        Q_EMIT ordersChanged();
    if (hadTables)
        Q_EMIT tablesChanged();
}

void SessionData::setFallbackStoreName(QString name)
{
    assignProperty(_fallbackStoreName, std::move(name), this, &SessionData::sessionChanged);
}

void SessionData::setCatalog(Catalog catalog)
{
    Catalog replaced = std::exchange(_catalog, std::move(catalog));
    Q_EMIT catalogChanged();
    // The screens have let go of the replaced menu by now. Freeing tens of thousands of products
    // takes longer than a frame, so a large one is freed on a worker thread.
    constexpr qsizetype largeCatalog = 1000;
    // 1000 products are still freed here on return; 1001 go to the worker, moved into the lambda,
    // which must be mutable to empty its capture.
    if (replaced.products.size() > largeCatalog)
        QThreadPool::globalInstance()->start([replaced = std::move(replaced)]() mutable { replaced = Catalog(); });
}

void SessionData::setOrders(QList<OrderSummary> orders)
{
    _orders = std::move(orders);
    Q_EMIT ordersChanged();
}

void SessionData::setTables(QList<TableInfo> tables)
{
    _tables = std::move(tables);
    Q_EMIT tablesChanged();
}

void SessionData::setBusy(bool busy)
{
    assignProperty(_busy, busy, this, &SessionData::busyChanged);
}

void SessionData::setError(std::optional<QString> error)
{
    assignProperty(_error, std::move(error), this, &SessionData::errorChanged);
}
