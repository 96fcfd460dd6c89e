#pragma once

#include "item_details_logic.h"
#include "ui/keyed_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <QtQmlIntegration/qqmlintegration.h>

class SessionData;

// One add-on of a group as its pill shows it.
struct AddonRow
{
    QString id;
    QString name;
    QColor color;
    bool on = false;
    // 0 when the pill shows no quantity controls (off, or not a quantity group).
    int qty = 0;
    QString priceText;

    bool operator==(const AddonRow &) const = default;
};

// The add-ons of one group. The rows stay for as long as the product does; a tap, a quantity step
// or another size redraws only the pills whose state or price changed.
class AddonListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role
    {
        AddonIdRole = Qt::UserRole + 1,
        NameRole,
        ColorRole,
        OnRole,
        QtyRole,
        PriceTextRole,
    };

    explicit AddonListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<AddonRow> rows) { _rows.set(std::move(rows)); }
    const AddonRow *rowAt(int row) const { return _rows.recordAt(row); }

private:
    KeyedRows<AddonRow> _rows;
};

// The item details screen's state: the product looked up in the loaded catalogue by its id, the
// item being configured, its live price and the outlined group.
//
// The panels and pills are built once from `sizes` and `groups`, which stay the same while the
// product does; what a tap changes (pill states, quantities, prices) reaches the pills through each
// group's add-on list, which reports only the rows that changed.
class ItemDetailsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The product is looked up in the session's catalogue.
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    // The colour of plain add-ons (the brand's primary colour).
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY dependenciesChanged)
    Q_PROPERTY(QString productId READ productId WRITE setProductId NOTIFY productChanged)
    Q_PROPERTY(int service READ service WRITE setService NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY productChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY productChanged)
    Q_PROPERTY(bool hasSizeChoice READ hasSizeChoice NOTIFY productChanged)
    Q_PROPERTY(QVariantList sizes READ sizes NOTIFY productChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY productChanged)
    Q_PROPERTY(double price READ price NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(QString selectedSizeId READ selectedSizeId NOTIFY changed)
    Q_PROPERTY(QString missingGroupId READ missingGroupId NOTIFY changed)

public:
    explicit ItemDetailsModel(QObject *parent = nullptr);
    ~ItemDetailsModel() override;

    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    QColor primaryColor() const { return _primaryColor; }
    void setPrimaryColor(const QColor &color);
    QString productId() const { return _productId; }
    void setProductId(const QString &productId);
    int service() const { return static_cast<int>(_service); }
    void setService(int service);

    bool ready() const { return _editor != nullptr; }
    QString productName() const;
    bool hasSizeChoice() const;
    // [{id, name}] in product order.
    QVariantList sizes() const { return _sizes; }
    // [{id, name, multiple, addons}] in product order; `addons` is the group's AddonListModel.
    QVariantList groups() const { return _groups; }
    double price() const;
    QString priceText() const;
    QString selectedSizeId() const;
    QString missingGroupId() const;
    // The editor itself, for C++ callers (tests, benchmarks); null until the product is found.
    const ItemEditor *editor() const { return _editor.get(); }

    // The pill of an add-on as its list shows it; null for an index outside the product.
    const AddonRow *addon(int group, int addon) const;
    // Translated, so it follows Tr.revision rather than this model's.
    Q_INVOKABLE QString subtitle(int group, int trRevision = 0) const;
    Q_INVOKABLE bool isWide(double windowWidth) const { return isItemDetailsWide(windowWidth); }

    Q_INVOKABLE void selectSize(const QString &sizeId);
    // A tap on an add-on pill; a refusal is reported through refused().
    Q_INVOKABLE void tap(int group, int addon);
    Q_INVOKABLE void step(int group, int addon, int delta);
    // "Add to Basket": accepted() with the selection, or refused() with the required group outlined.
    Q_INVOKABLE void add(const QString &note);

Q_SIGNALS:
    void dependenciesChanged();
    void productChanged();
    void changed();
    // Shown as an error toast, exactly as given.
    void refused(const QString &message);
    // The finished item: a QVariant holding an ItemSelection.
    void accepted(const QVariant &selection);

private:
    void _load();
    void _touch();

    QPointer<SessionData> _session;
    QColor _primaryColor;
    QString _productId;
    ServiceType _service = ServiceType::delivery;
    std::unique_ptr<ItemEditor> _editor;
    QVariantList _sizes;
    QVariantList _groups;
    // One list per group, owned here; the pills bind to their rows.
    QList<AddonListModel *> _addonLists;
};
