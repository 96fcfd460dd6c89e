#pragma once

#include "reports_logic.h"

#include "state/session_data.h"
#include "ui/keyed_list_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One row of a report list: a bar of a chart (label, amount, how much of the bar area it fills) or
// a best-selling item (name, quantity sold).
struct ReportRow
{
    QString label;
    QString valueText;
    double fraction = 0;
};

// The rows of one chart or of the best sellers, known by their label, so a reload moves and redraws
// only the rows that changed.
class ReportRowsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ReportsModel")

public:
    enum Role
    {
        LabelRole = Qt::UserRole + 1,
        ValueTextRole,
        FractionRole,
    };

    explicit ReportRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<ReportRow> rows) { _rows.set(std::move(rows)); }
    const QList<ReportRow> &rows() const { return _rows.rows(); }

private:
    KeyedRows<ReportRow> _rows;
};

// The sales report: three figures, sales by source and by service type, and the eight best sellers,
// recomputed from the session's orders whenever they are reloaded.
class ReportsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(int orderCount READ orderCount NOTIFY changed)
    Q_PROPERTY(QString orderCountText READ orderCountText NOTIFY changed)
    Q_PROPERTY(QString salesText READ salesText NOTIFY changed)
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
    Q_PROPERTY(ReportRowsModel *bySource READ bySource CONSTANT)
    Q_PROPERTY(ReportRowsModel *byType READ byType CONSTANT)
    Q_PROPERTY(ReportRowsModel *topItems READ topItems CONSTANT)

public:
    explicit ReportsModel(QObject *parent = nullptr);

    SessionData *session() const { return _session; }
    void setSession(SessionData *session);

    int orderCount() const { return _report.orderCount; }
    QString orderCountText() const { return QString::number(_report.orderCount); }
    QString salesText() const;
    QString averageText() const;
    ReportRowsModel *bySource() { return &_bySource; }
    ReportRowsModel *byType() { return &_byType; }
    ReportRowsModel *topItems() { return &_topItems; }
    const SalesReport &report() const { return _report; }

    // The layout rule, for the screen's bindings.
    Q_INVOKABLE bool sideBySide(double availableWidth) const { return chartsSideBySide(availableWidth); }

    // Works the report out again from the current orders.
    void recompute();

Q_SIGNALS:
    void sessionChanged();
    void changed();

private:
    static QList<ReportRow> _chartRows(const QList<ReportAmount> &amounts);

    QPointer<SessionData> _session;
    QMetaObject::Connection _ordersConnection;
    SalesReport _report;
    ReportRowsModel _bySource;
    ReportRowsModel _byType;
    ReportRowsModel _topItems;
};
