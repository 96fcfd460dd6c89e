#pragma once

#include "domain/models.h"
#include "sales_logic.h"
#include "state/app_state.h"
#include "state/session_data.h"
#include "ui/keyed_list_model.h"

#include <QAbstractListModel>
#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

// One product tile: a position in a prepared menu, priced for one service type.
struct ProductRow
{
    std::shared_ptr<const MenuIndex> menu;
    int position = 0;
    ServiceType service = ServiceType::delivery;

    const Product &product() const { return menu->catalog().products.at(position); }
};

// The product tiles the grid shows. A reloaded menu or another service type redraws the tiles in
// place; another category or search removes and inserts only the tiles that differ.
class ProductListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SalesModel")

public:
    enum Role
    {
        ProductIdRole = Qt::UserRole + 1,
        NameRole,
        PriceTextRole,
        HasOptionsRole,
    };

    explicit ProductListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows these positions of the menu.
    void show(const std::shared_ptr<const MenuIndex> &menu, const QList<int> &positions, ServiceType service);

    const Product *productAt(int row) const;

private:
    static bool _sameContent(const ProductRow &before, const ProductRow &after);

    KeyedRows<ProductRow> _rows;
};

// The sales screen's own state and what it shows: which view (error, loading, empty or menu), the
// categories, the products for the chosen category or the search, the basket's service type, and
// the taps that put products into the basket or place the order. It reads the session's data and
// the basket; only its commands (placing, reloading) go through the application state.
class SalesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    Q_PROPERTY(Cart *cart READ cart WRITE setCart NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)
    Q_PROPERTY(SalesModel::View view READ view NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // [{id, name}] in catalogue order; changes only when another menu is loaded.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY changed)
    Q_PROPERTY(QString currentCategoryId READ currentCategoryId NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(ProductListModel *products READ products CONSTANT)
    // The basket's service type as its index (0 delivery ... 3 takeaway).
    Q_PROPERTY(int service READ service WRITE setService NOTIFY changed)
    // True while an "Order" submission runs.
    Q_PROPERTY(bool placing READ placing NOTIFY changed)
    // Both order buttons: the basket has lines and no placement runs.
    Q_PROPERTY(bool canOrder READ canOrder NOTIFY changed)

public:
    enum class View
    {
        Error,
        Loading,
        Empty,
        Menu,
    };
    Q_ENUM(View)

    explicit SalesModel(QObject *parent = nullptr);

    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    Cart *cart() const { return _cart; }
    void setCart(Cart *cart);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);

    View view() const;
    QString errorText() const;
    QVariantList categories() const;
    QString selectedCategoryId() const { return _selectedCategoryId; }
    QString currentCategoryId() const;
    QString query() const { return _query; }
    void setQuery(const QString &query);
    ProductListModel *products() { return &_products; }
    int service() const;
    void setService(int service);
    bool placing() const { return _placing; }
    bool canOrder() const;

    // The layout rules, for the screen's bindings.
    Q_INVOKABLE bool isWide(double width) const { return isWideSales(width); }
    Q_INVOKABLE double categoryWidth(double width) const { return categoryColumnWidth(width); }
    Q_INVOKABLE double basketWidth(double width) const { return basketColumnWidth(width); }
    Q_INVOKABLE int columnsFor(double gridWidth) const { return productColumns(gridWidth); }

    // A category chosen. In the wide layout the choice also ends a search.
    Q_INVOKABLE void selectCategory(const QString &categoryId, bool clearQuery);
    // A product tile tapped: a product with options asks for its details page
    // (detailsRequested); any other goes into the basket at once with its default selection.
    Q_INVOKABLE void tapProduct(const QString &productId);
    // The result of the details page: an ItemSelection goes into the basket; anything else (a
    // cancelled page) changes nothing. True when something was added.
    Q_INVOKABLE bool addSelection(const QVariant &result);
    // "Order": places the basket unpaid. Ignored while a placement runs or the basket is empty.
    Q_INVOKABLE void placeUnpaid();
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void dependenciesChanged();
    void changed();
    void categoriesChanged();
    void detailsRequested(const QString &productId, int service);
    void placed(const QString &number);
    // The server could not be reached: the order waits in the journal under `reference` (the shell
    // tells the operator).
    void queued(const QString &reference);
    void placeFailed(const QString &message);

private:
    void _onCatalogChanged();
    void _onCartChanged();
    void _refreshProducts();
    ServiceType _cartService() const;

    QPointer<SessionData> _session;
    QPointer<Cart> _cart;
    QPointer<AppState> _commands;
    QList<QMetaObject::Connection> _sessionConnections;
    QMetaObject::Connection _cartConnection;
    std::shared_ptr<const MenuIndex> _menu = std::make_shared<MenuIndex>();
    ProductListModel _products;
    QString _selectedCategoryId;
    QString _query;
    bool _placing = false;
    // The service type the tiles were last priced for.
    ServiceType _shownService = ServiceType::delivery;
};
