#pragma once

#include "checkout_logic.h"

#include "domain/cart.h"

#include <QtQmlIntegration/qqmlintegration.h>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

// "Split by item": the operator picks a guest and taps the basket lines that guest had, one unit a
// tap, until every unit is someone's. Each guest then pays their lines' part of the total, the
// discount, extra and tips spread in proportion (spreadPennies), and the checkout collects those
// amounts as shares, Guest 1 as share 1 and so on.
//
// The split is of the basket as it was when prepared; when the basket changes, the assignments no
// longer describe it and start again.
class ItemSplitModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Cart *cart READ cart WRITE setCart NOTIFY dependenciesChanged)
    // The guest the taps give items to, by position.
    Q_PROPERTY(int selectedGuest READ selectedGuest WRITE selectGuest NOTIFY changed)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY changed)
    // [{name: "Guest 1", items: "£12.00", share: "£13.20", empty: false}]
    Q_PROPERTY(QVariantList guests READ guests NOTIFY changed)
    // [{qty: "3×  ", name: "Cola", amount: "£4.50", left: 1, held: 2, owners: "Guest 1: 2"}]; `held`: the
    // units the selected guest has.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(bool canRemoveGuest READ canRemoveGuest NOTIFY changed)
    Q_PROPERTY(bool hasLeft READ hasLeft NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    // What still holds the start, or that everything is assigned.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)

public:
    explicit ItemSplitModel(QObject *parent = nullptr);

    Cart *cart() const { return _cart; }
    void setCart(Cart *cart);

    int selectedGuest() const { return _selected; }
    void selectGuest(int guest);
    QString selectedName() const { return guestName(_selected); }
    QVariantList guests() const;
    QVariantList lines() const;
    bool canRemoveGuest() const { return _split.guestCount() > ItemSplit::minGuests; }
    bool hasLeft() const { return _split.unassignedUnits() > 0; }
    bool canStart() const;
    QString statusText() const;
    const ItemSplit &split() const { return _split; }

    // "Guest 2" for position 1, translated.
    static QString guestName(int guest);

    // Takes the basket as it is now. The assignments made so far stay when it has not changed, so
    // closing the split and opening it again loses nothing.
    Q_INVOKABLE void prepare();
    // Adds a guest and selects them.
    Q_INVOKABLE void addGuest();
    // Removes the selected guest; what they had is free again.
    Q_INVOKABLE void removeGuest();
    // A tap on a line: one unit of what is left of it to the selected guest.
    Q_INVOKABLE void giveOne(int line);
    // All that is left of the line to the selected guest.
    Q_INVOKABLE void giveRest(int line);
    // One unit of the line back from the selected guest.
    Q_INVOKABLE void takeOne(int line);
    // Everything not assigned yet, on every line, to the selected guest.
    Q_INVOKABLE void giveEverythingLeft();

    // The amounts to collect, one a guest, in guest order; none while collecting cannot start.
    std::optional<QList<double>> shareAmounts() const;

Q_SIGNALS:
    void dependenciesChanged();
    void changed();

private:
    // What the split was made for: each line's key, quantity and unit price, and the totals.
    QStringList _fingerprint() const;
    void _onCartChanged();
    // Each guest's share of the total as it stands: the exact spread once everything is assigned,
    // before that each guest's proportional part rounded down (the rest is not anyone's yet).
    QList<qint64> _sharesSoFar() const;

    QPointer<Cart> _cart;
    QMetaObject::Connection _cartConnection;
    ItemSplit _split;
    QStringList _made;
    int _selected = 0;
};
