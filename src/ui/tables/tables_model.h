#pragma once

#include "domain/cart.h"
#include "domain/models.h"
#include "state/session_data.h"
#include "tables_logic.h"
#include "ui/keyed_list_model.h"
#include "ui/shell/shell_logic.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

// The tables of the floor plan, one row per table, known by its id; a reload that changes one
// table's state or amount redraws that block only.
class TableListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TablesModel")

public:
    enum Role
    {
        TableIdRole = Qt::UserRole + 1,
        NameRole,
        ColorRole,
        ShapeRole,
        FractionXRole,
        FractionYRole,
        BlockWidthRole,
        BlockHeightRole,
        RadiusRole,
        StoolRole,
        SeatsTextRole,
        OpenTotalTextRole,
        StateTextRole,
        // For screen readers: seats, state and open amount, those that apply, joined by ", ".
        DescriptionRole,
    };

    explicit TableListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<TableInfo> tables);
    // The language changed: the translated texts of every block are read again (no reset).
    void retranslate();
    const TableInfo *tableAt(int row) const { return _rows.recordAt(row); }
    const QList<TableInfo> &tables() const { return _rows.rows(); }

private:
    static bool _sameContent(const TableInfo &before, const TableInfo &after);

    KeyedRows<TableInfo> _rows;
};

// What the tables screen shows, from the session's floor plan, and the tap on a table: it becomes
// the basket's table, the shell switches to "Menu", and the screen is told what to toast.
class TablesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    Q_PROPERTY(Cart *cart READ cart WRITE setCart NOTIFY dependenciesChanged)
    Q_PROPERTY(ShellTab *shellTab READ shellTab WRITE setShellTab NOTIFY dependenciesChanged)
    // Bind to Tr.revision: the heading, legend, seats and empty text are translated here.
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY changed)
    Q_PROPERTY(TableListModel *tables READ tables CONSTANT)
    Q_PROPERTY(QString floorHeading READ floorHeadingText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // [{label (translated), color}]: Free, Busy, Reserved.
    Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)

public:
    explicit TablesModel(QObject *parent = nullptr);

    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    Cart *cart() const { return _cart; }
    void setCart(Cart *cart);
    ShellTab *shellTab() const { return _shellTab; }
    void setShellTab(ShellTab *shellTab);
    int revision() const { return _revision; }
    void setRevision(int revision);
    TableListModel *tables() { return &_tables; }

    QString floorHeadingText() const;
    QString emptyText() const;
    QVariantList legend() const;

    // A block's place on a floor area of this size (see tableRect); `shape` is the shape's index.
    Q_INVOKABLE QRectF placement(double x, double y, int shape, double areaWidth, double areaHeight) const;
    Q_INVOKABLE QRectF barCounter(double areaWidth, double areaHeight) const;
    Q_INVOKABLE QPointF barCounterCaption(double areaWidth, double areaHeight) const;
    // The table of a row tapped, whatever its state: it becomes the basket's table (which makes the basket
    // dine-in), the shell shows "Menu", and `chosen` carries the toast's text.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void dependenciesChanged();
    void changed();
    void chosen(const QString &message);

private:
    void _onTablesChanged();

    QPointer<SessionData> _session;
    QPointer<Cart> _cart;
    QPointer<ShellTab> _shellTab;
    QList<QMetaObject::Connection> _sessionConnections;
    int _revision = 0;
    TableListModel _tables;
};
