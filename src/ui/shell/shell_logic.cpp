#include "shell_logic.h"

#include "ui/widgets/panels.h"

#include <QRegularExpression>
#include <algorithm>

void ShellTab::setIndex(int index)
{
    if (index == _index)
        return;
    _index = index;
    Q_EMIT changed();
}

bool isNarrowHeader(double windowWidth)
{
    return windowWidth < narrowWindowWidth;
}

int openOrderCount(const QList<OrderSummary> &orders)
{
    return static_cast<int>(std::count_if(orders.cbegin(), orders.cend(), [](const OrderSummary &order) {
        return order.status == OrderStatus::pending || order.status == OrderStatus::accepted;
    }));
}

int busyTableCount(const QList<TableInfo> &tables)
{
    return static_cast<int>(std::count_if(tables.cbegin(), tables.cend(),
                                          [](const TableInfo &table) { return table.state == TableState::busy; }));
}

QString serverAddressLabel(const QString &apiBaseUrl)
{
    static const QRegularExpression webScheme(QStringLiteral("^https?://"));
    QString label = apiBaseUrl;
    label.replace(webScheme, QString());
    return label;
}
