#pragma once

#include "domain/models.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The index of the home shell's selected tab: 0 Menu, 1 Orders, 2 Tables, 3 Management. Other
// screens switch tabs by assigning it.
class ShellTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)

public:
    using QObject::QObject;

    int index() const { return _index; }
    // Assigning the index already held changes nothing and tells nobody.
    void setIndex(int index);

Q_SIGNALS:
    void changed();

private:
    int _index = 0;
};

// The header uses its narrow layout below this width (700 itself is wide).
bool isNarrowHeader(double windowWidth);
// Orders still to be dealt with: pending or accepted.
int openOrderCount(const QList<OrderSummary> &orders);
// Tables with guests at them.
int busyTableCount(const QList<TableInfo> &tables);
// What leaving (signing out, closing the window) does to a basket that is not empty, translated:
// "The basket with 3 items (£21.95) is emptied."; empty for an empty basket.
QString basketLeaveWarning(int itemCount, double total);
// The question before leaving: what stays in the journal, then what happens to the basket, each on
// a line of its own when there is something to say.
QString leaveMessage(const QString &journalWarning, const QString &basketWarning);
// The server address as the header shows it: a lower-case "http://" or "https://" at the very start goes.
QString serverAddressLabel(const QString &apiBaseUrl);
