#pragma once

#include "domain/cart.h"
#include "l10n/strings.h"
#include "ui/keyed_list_model.h"

#include <QAbstractListModel>
#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

// The basket's lines as a list for the screen. It follows the basket row by row: a removed line
// removes only its own row and an added line inserts only its own, so the other rows (and a swipe
// in progress on one of them) stay as they are. A line is known by its merge key, which is unique
// within a basket and does not change when the lines are re-priced.
struct BasketRow
{
    QString key;
    CartLine line;
};

class BasketLinesModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by BasketModel")

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        SizeNameRole,
        QtyRole,
        AmountTextRole,
        RemovedRole,
        AddedRole,
        NoteRole,
    };

    explicit BasketLinesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows in line with the basket's lines.
    void sync(const QList<CartLine> &lines);

private:
    static bool _sameContent(const BasketRow &before, const BasketRow &after);

    KeyedRows<BasketRow> _rows;
};

// What the basket panel and the basket bar show, and the basket edits they make.
class BasketModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Cart *cart READ cart WRITE setCart NOTIFY cartChanged)
    // The labels are translated here; they are read again when these texts change language.
    Q_PROPERTY(Tr *texts READ texts WRITE setTexts NOTIFY textsChanged)
    Q_PROPERTY(BasketLinesModel *lines READ lines CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(bool hasTable READ hasTable NOTIFY changed)
    Q_PROPERTY(QString tableText READ tableText NOTIFY changed)
    Q_PROPERTY(QString customerLine READ customerLineText NOTIFY changed)
    // "📝 " and the order's note once one is saved; empty without one.
    Q_PROPERTY(QString noteLine READ noteLine NOTIFY changed)
    Q_PROPERTY(bool customerActive READ customerActive NOTIFY changed)
    // [{label, amount}] above the total; empty when only the total shows.
    Q_PROPERTY(QVariantList sumRows READ sumRowList NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString barLabel READ barLabel NOTIFY changed)

public:
    // Where the number of an amount dialog goes.
    enum class Amount
    {
        Extra,
        // Clamped to 0 ... 100.
        Discount,
        Tips,
    };
    Q_ENUM(Amount)

    explicit BasketModel(QObject *parent = nullptr);

    Cart *cart() const { return _cart; }
    void setCart(Cart *cart);
    Tr *texts() const { return _texts; }
    void setTexts(Tr *texts);
    BasketLinesModel *lines() { return &_lines; }

    bool isEmpty() const;
    int itemCount() const;
    bool hasTable() const;
    QString tableText() const;
    QString customerLineText() const;
    QString noteLine() const;
    bool customerActive() const;
    QVariantList sumRowList() const;
    QString totalText() const;
    QString barLabel() const;

    Q_INVOKABLE void changeQty(int row, int delta);
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void clearTable();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void setCustomer(const QString &name, const QString &phone, const QString &address);
    Q_INVOKABLE void setNote(const QString &note);

    // The amount dialogs: the text a dialog starts with, how its text is read, and where the
    // number goes.
    Q_INVOKABLE QString startText(double value) const;
    Q_INVOKABLE double parseAmount(const QString &text) const;
    Q_INVOKABLE void setAmount(BasketModel::Amount field, double value);
    // The dialog of one amount: its translated title, the text it starts with and its unit.
    Q_INVOKABLE QString amountTitle(BasketModel::Amount field) const;
    Q_INVOKABLE QString amountStartText(BasketModel::Amount field) const;
    Q_INVOKABLE QString amountSuffix(BasketModel::Amount field) const;

Q_SIGNALS:
    void cartChanged();
    void textsChanged();
    void changed();

private:
    void _onCartChanged();

    QPointer<Cart> _cart;
    QMetaObject::Connection _cartConnection;
    BasketLinesModel _lines;
    QPointer<Tr> _texts;
    QMetaObject::Connection _textsConnection;
};
