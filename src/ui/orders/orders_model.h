#pragma once

#include "domain/models.h"
#include "orders_logic.h"
#include "state/app_state.h"
#include "state/session_data.h"
#include "ui/keyed_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

// The orders the list shows, one row per order, known by its id. A reload that changes one order
// redraws that row only; a filter tap removes and inserts only the rows that differ.
class OrderListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by OrdersModel")

public:
    enum Role
    {
        OrderIdRole = Qt::UserRole + 1,
        NumberTextRole,
        TitleRole,
        CustomerRole,
        TimeTextRole,
        SourceRole,
        ServiceTextRole,
        StatusTextRole,
        StatusColorRole,
        PaymentRole,
        PhoneRole,
        TotalTextRole,
    };

    explicit OrderListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<OrderSummary> orders);
    // The language changed: the translated texts of every row are read again (no reset).
    void retranslate();

    const OrderSummary *orderAt(int row) const { return _rows.recordAt(row); }
    // The order of a row as it is now, for the viewer (an OrderSummary in a QVariant); invalid for
    // a row that does not exist.
    Q_INVOKABLE QVariant order(int row) const;

private:
    static bool _sameContent(const OrderSummary &before, const OrderSummary &after);

    KeyedRows<OrderSummary> _rows;
};

// The orders screen's own state and what it shows: the three filters (kept while the shell lives),
// the source and service chips, and the filtered orders. It reads the session's orders; reloading
// goes through the application state.
class OrdersModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)
    // Bind to Tr.revision: the chips and the rows' service labels are translated here.
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY revisionChanged)
    Q_PROPERTY(OrderListModel *orders READ orders CONSTANT)
    // [{value, label}]: "All" (translated) first, then the sources in order of first occurrence.
    Q_PROPERTY(QVariantList sourceChips READ sourceChips NOTIFY sourceChipsChanged)
    // The service types' labels (translated), in service-type order.
    Q_PROPERTY(QStringList serviceChips READ serviceChips NOTIFY revisionChanged)
    Q_PROPERTY(QString sourceFilter READ sourceFilter NOTIFY filterChanged)
    // The service type's index (0 delivery ... 3 takeaway), or -1 for every service type.
    Q_PROPERTY(int serviceFilter READ serviceFilter NOTIFY filterChanged)
    Q_PROPERTY(bool openOnly READ openOnly WRITE setOpenOnly NOTIFY filterChanged)

public:
    explicit OrdersModel(QObject *parent = nullptr);

    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);
    int revision() const { return _revision; }
    void setRevision(int revision);
    OrderListModel *orders() { return &_orders; }

    QVariantList sourceChips() const;
    QStringList serviceChips() const;
    QString sourceFilter() const { return _filter.source; }
    int serviceFilter() const;
    bool openOnly() const { return _filter.openOnly; }
    void setOpenOnly(bool openOnly);
    const OrderFilter &filter() const { return _filter; }

    Q_INVOKABLE bool showsTable(double width) const { return showsOrdersTable(width); }
    // A source chip tapped: its value becomes the filter (tapping the selected one keeps it).
    Q_INVOKABLE void selectSource(const QString &source);
    // A service chip tapped: selects its service type, or clears the filter when it was selected.
    Q_INVOKABLE void toggleService(int service);
    // Reloads the orders; a failure shows as the session's error, not here.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void dependenciesChanged();
    void revisionChanged();
    void sourceChipsChanged();
    void filterChanged();

private:
    void _onOrdersChanged();
    void _applyFilter();

    QPointer<SessionData> _session;
    QPointer<AppState> _commands;
    QMetaObject::Connection _ordersConnection;
    int _revision = 0;
    OrderFilter _filter;
    QStringList _sourceValues{allSources()};
    OrderListModel _orders;
};

// What the order viewer shows of the one order it was opened with (it does not follow later
// reloads), and the status changes it offers. A change runs through the application state; the
// viewer hears whether it worked (succeeded: it closes; failed: it shows the text and stays).
class OrderViewerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The order, as OrderListModel.order() gives it.
    Q_PROPERTY(QVariant order READ order WRITE setOrder NOTIFY changed)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY changed)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString serviceText READ serviceText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColorValue NOTIFY changed)
    Q_PROPERTY(QString customerName READ customerName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString createdLine READ createdLine NOTIFY changed)
    Q_PROPERTY(QString noteLine READ noteLine NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    // [{quantity, name, changes, totalText}] in order.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    // [{label (translated), status (index), color}] in button order.
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
    // True while a status change runs (the buttons stay enabled all the same).
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    // The order statuses by name, for the screen's buttons (same values as OrderStatus).
    enum class Status
    {
        Pending = static_cast<int>(OrderStatus::pending),
        Accepted = static_cast<int>(OrderStatus::accepted),
        FoodReady = static_cast<int>(OrderStatus::foodReady),
        OutForDelivery = static_cast<int>(OrderStatus::outForDelivery),
        Complete = static_cast<int>(OrderStatus::complete),
        Cancelled = static_cast<int>(OrderStatus::cancelled),
        Refunded = static_cast<int>(OrderStatus::refunded),
    };
    Q_ENUM(Status)

    explicit OrderViewerModel(QObject *parent = nullptr);

    QVariant order() const;
    void setOrder(const QVariant &order);
    void setOrderSummary(const OrderSummary &order);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);
    int revision() const { return _revision; }
    void setRevision(int revision);

    bool valid() const { return _order.has_value(); }
    QString title() const;
    QString source() const;
    QString serviceText() const;
    QString statusText() const;
    QColor statusColorValue() const;
    QString customerName() const;
    QString phone() const;
    QString address() const;
    QString createdLine() const;
    QString noteLine() const;
    QString totalText() const;
    QVariantList lines() const;
    QVariantList actions() const;
    bool running() const { return _running > 0; }

    // A status button: asks the application state for the change. Only the changes the order's
    // status offers are made; anything else is refused as a failure.
    Q_INVOKABLE void changeStatus(int status);

Q_SIGNALS:
    void changed();
    void runningChanged();
    void succeeded();
    void failed(const QString &message);

private:
    QPointer<AppState> _commands;
    std::optional<OrderSummary> _order;
    int _revision = 0;
    int _running = 0;
};
