/*
 * Works out the shell's counts, labels and leaving texts from plain values, and holds the selected
 * tab's index, which signals when it changes. The leaving texts share one convention: an empty
 * string means nothing to say, so basketLeaveWarning can return one and leaveMessage skips it.
 */
#include "shell_logic.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "ui/formats.h"
#include "ui/widgets/panels.h"

#include <QRegularExpression>
#include <algorithm>

void ShellTab::setIndex(int index)
{
    assignProperty(_index, index, this, &ShellTab::changed);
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
    // Static, so the pattern is compiled once. The ^ limits the match to the start; the same
    // letters further on stay.
    static const QRegularExpression webScheme(QStringLiteral("^https?://"));
    QString label = apiBaseUrl;
    label.replace(webScheme, QString());
    return label;
}

QString basketLeaveWarning(int itemCount, double total)
{
    if (itemCount <= 0)
        return QString();
    // The amount stays left to right inside a Farsi or Arabic sentence.
    const QString amount = amountInText(total);
    if (itemCount == 1)
        return Strings::t(QStringLiteral("The basket with 1 item (%1) is emptied.")).arg(amount);
    // Each arg fills the lowest-numbered marker left, so the count must come before the amount. In
    // the one-item sentence %1 is the amount instead.
    return Strings::t(QStringLiteral("The basket with %1 items (%2) is emptied.")).arg(itemCount).arg(amount);
}

QString leaveMessage(const QString &journalWarning, const QString &basketWarning)
{
    QStringList parts;
    // The journal's line comes first. With a single part the join adds no line break.
    for (const QString &part : {journalWarning, basketWarning}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char('\n'));
}
