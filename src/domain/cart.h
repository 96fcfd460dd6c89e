#pragma once

// The basket of the order being taken, and the draft it becomes when the order is placed.

#include "domain/models.h"
#include "domain/pricing.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// One line of an order ready to be submitted.
struct OrderDraftLine
{
    QString productId;
    QString name;
    int qty = 0;
    double unitPrice = 0;
    std::optional<QString> sizeId;
    QString size; // size name; empty when the product has at most one size
    QStringList added;
    QStringList removed;
    QString note;

    // "-" and each removed name, "+" and each added text, then the note; joined by blanks.
    // Printed on tickets, kept as the demo order line's changes, sent as the line comment.
    QString modifierText() const;
};

// One share of a bill divided into shares, as it was collected: the method's payment text ("Cash",
// "Card") and the amount.
struct PaymentShare
{
    QString method;
    double amount = 0;
};

// The payment text of an order paid in shares: the one text when every share used the same method,
// otherwise the texts in order of first use joined by "+" ("Card+Cash").
QString joinedPaymentText(const QStringList &texts);

// An order ready to be submitted and printed.
struct OrderDraft
{
    ServiceType service = ServiceType::delivery;
    QList<OrderDraftLine> lines;
    double subtotal = 0;
    double discount = 0; // the amount, not the percentage
    double extraCharge = 0;
    double tips = 0;
    double total = 0;
    QString paymentMethod; // "Cash", "Card", "Pay by link", "Unpaid"
    QString customerName;
    QString phone;
    QString address;
    QString note;
    std::optional<QString> tableName;
    bool paid = false;
    // The shares it was paid in, in order; empty when it was paid at once.
    QList<PaymentShare> shares;
};

struct CartLine
{
    ItemSelection selection;
    PricedItem priced; // under the basket's current service type
    int qty = 1;

    // Lines with equal keys are the same product, size, add-on descriptions and note; the price
    // is not part of it.
    QString mergeKey() const;
    // The chosen size's name; empty when the product has at most one size.
    QString sizeName() const;
    OrderDraftLine toDraft() const;
};

// The basket. One for the whole run; every changing operation notifies once, at its end.
class Cart : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Domain::ServiceType service READ service WRITE setService NOTIFY changed)
    Q_PROPERTY(QString tableName READ tableNameText NOTIFY changed)
    Q_PROPERTY(bool hasTable READ hasTable NOTIFY changed)
    Q_PROPERTY(QString customerName READ customerName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(double discountPercent READ discountPercent NOTIFY changed)
    Q_PROPERTY(double extraCharge READ extraCharge NOTIFY changed)
    Q_PROPERTY(double tips READ tips NOTIFY changed)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double discount READ discount NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)

public:
    explicit Cart(QObject *parent = nullptr);

    const QList<CartLine> &lines() const { return _lines; }
    int lineCount() const { return static_cast<int>(_lines.size()); }
    ServiceType service() const { return _service; }
    const std::optional<QString> &tableName() const { return _tableName; }
    QString tableNameText() const { return _tableName.value_or(QString()); }
    bool hasTable() const { return _tableName.has_value(); }
    QString customerName() const { return _customerName; }
    QString phone() const { return _phone; }
    QString address() const { return _address; }
    QString note() const { return _note; }
    double discountPercent() const { return _discountPercent; }
    double extraCharge() const { return _extraCharge; }
    double tips() const { return _tips; }
    const PricingEngine &engine() const { return _engine; }

    // Computed on every read.
    double subtotal() const;
    double discount() const;
    double total() const;
    int itemCount() const;
    bool isEmpty() const { return _lines.isEmpty(); }

    // Prices the selection under the current service and merges it into an identical line, or
    // appends it with quantity 1.
    void add(ItemSelection selection);
    // Lines are addressed by their position in lines(); a position out of range is ignored.
    // A quantity that falls below 1 removes the line.
    Q_INVOKABLE void changeQty(int line, int delta);
    Q_INVOKABLE void remove(int line);
    // Prices every line again under the new service; any service but dine-in drops the table.
    Q_INVOKABLE void setService(Domain::ServiceType service);
    Q_INVOKABLE void setCustomer(const QString &name, const QString &phone, const QString &address);
    // A table switches the service to dine-in (re-pricing as setService does); none clears it
    // and leaves service and prices alone.
    void setTable(const std::optional<QString> &tableName);
    Q_INVOKABLE void selectTable(const QString &tableName) { setTable(tableName); }
    Q_INVOKABLE void clearTable() { setTable(std::nullopt); }
    // Only the values passed are changed.
    void setAdjustments(std::optional<double> discountPercent, std::optional<double> extraCharge,
                        std::optional<QString> note, std::optional<double> tips);
    // Empties the basket; the service type stays.
    Q_INVOKABLE void clear();
    // Takes an order that was submitted out of the basket: the submitted quantities of its lines
    // and its table, customer, note and adjustments. Lines added while it was being submitted stay,
    // so nothing the operator rang up in the meantime is lost. With nothing added it equals clear().
    void clearSubmitted(const QList<CartLine> &submitted);

    // The basket as an order; the basket itself is left as it is.
    OrderDraft toDraft(bool paid, const QString &paymentMethod) const;

Q_SIGNALS:
    void changed();

private:
    void _reprice();
    // Table, customer, note and adjustments: what belongs to one order rather than to its lines.
    void _clearOrderDetails();

    PricingEngine _engine;
    QList<CartLine> _lines;
    // The lines' merge keys, position by position. A key depends only on the selection and the
    // add-on descriptions, which re-pricing for another service does not change.
    QStringList _mergeKeys;
    ServiceType _service = ServiceType::delivery;
    std::optional<QString> _tableName;
    QString _customerName;
    QString _phone;
    QString _address;
    QString _note;
    double _discountPercent = 0;
    double _extraCharge = 0;
    double _tips = 0;
};
