/*
 * Brings the sales figures from the session's orders to the screen. A new session or a change of
 * its orders rebuilds the whole report, refills the three row lists and then announces the change.
 * The two money figures are formatted when read, while the rows carry finished texts that are
 * compared with the previous ones.
 */
#include "reports_model.h"

#include "common/property.h"

#include "ui/formats.h"

ReportRowsModel::ReportRowsModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(
          *this, [](const ReportRow &row) { return row.label; },
          [](const ReportRow &before, const ReportRow &after) {
              // Both values count: when the largest amount grows from 100 to 200, a bar of 50
              // keeps its text but shrinks from 0.5 to 0.25.
              return before.valueText == after.valueText && before.fraction == after.fraction;
          })
{}

QVariant ReportRowsModel::data(const QModelIndex &index, int role) const
{
    const ReportRow *row = _rows.recordAt(index.row());
    if (!row || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row->label;
    case ValueTextRole:
        return row->valueText;
    case FractionRole:
        return row->fraction;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReportRowsModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueTextRole, "valueText"}, {FractionRole, "fraction"}};
}

ReportsModel::ReportsModel(QObject *parent)
    : QObject(parent)
{}

void ReportsModel::setSession(SessionData *session)
{
    // Only the orders feed the report: a reloaded menu or floor plan leaves it alone.
    if (!assignFollowed(_session, session, _ordersConnection, &SessionData::ordersChanged, this,
                        &ReportsModel::recompute))
        return;
    Q_EMIT sessionChanged();
    // The connection only reports later changes, so orders the session has already loaded are
    // taken in here.
    recompute();
}

QString ReportsModel::salesText() const
{
    return money(_report.sales);
}

QString ReportsModel::averageText() const
{
    return money(_report.average);
}

void ReportsModel::recompute()
{
    // With no session, or one destroyed since (the QPointer is then null), the report is all zeros
    // and empty lists.
    _report = _session ? buildSalesReport(_session->orders()) : SalesReport();
    _bySource.show(_chartRows(_report.bySource));
    _byType.show(_chartRows(_report.byType));
    QList<ReportRow> items;
    // The :: picks the free function, which the member topItems() would hide. Items draw no bar,
    // hence the fraction of 0.
    for (const ReportItem &item : ::topItems(_report.byItem))
        items.append({item.name, soldText(item.qty), 0});
    _topItems.show(std::move(items));
    // Comes last, so a handler finds figures and lists of the same report.
    Q_EMIT changed();
}

// Each chart is scaled to its own largest amount: 80 and 20 give fractions of 1 and 0.25.
QList<ReportRow> ReportsModel::_chartRows(const QList<ReportAmount> &amounts)
{
    const double largest = largestAmount(amounts);
    QList<ReportRow> rows;
    rows.reserve(amounts.size());
    for (const ReportAmount &entry : amounts)
        rows.append({entry.label, money(entry.amount), barFraction(entry.amount, largest)});
    return rows;
}
