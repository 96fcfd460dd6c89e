/*
 * Connects the session's orders to the orders screen and the viewer. A change in the session
 * rebuilds the source chips, then filters the full list into the row model, which matches rows by
 * order id. Filter changes take the second half of that path and are announced once the rows are
 * up to date. The viewer works on its own copy of one order, builds its texts whenever they are
 * read, and sends status changes to the application state as tasks that end in succeeded or
 * failed.
 */
#include "orders_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "ui/formats.h"
#include "ui/task_runner.h"

// The id ties an incoming record to the row it already has; _sameContent then decides whether that
// row must be redrawn.
OrderListModel::OrderListModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const OrderSummary &order) { return order.id; }, &OrderListModel::_sameContent)
{}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    // A row that does not exist gives null here, so the test below covers an invalid index as
    // well.
    const OrderSummary *order = _rows.recordAt(index.row());
    if (!order || index.column() != 0)
        return {};
    switch (role) {
    case OrderIdRole:
        return order->id;
    case NumberTextRole:
        return orderNumberText(order->number);
    case Qt::DisplayRole:
    case TitleRole:
        return orderTileTitle(*order);
    case CustomerRole:
        return order->customerName;
    case TimeTextRole:
        return timeOf(order->time);
    case SourceRole:
        return order->source;
    case ServiceTextRole:
        return Strings::t(serviceTypeLabel(order->service));
    case StatusTextRole:
        // Statuses read in English in every language.
        return orderStatusLabel(order->status);
    case StatusColorRole:
        return statusColor(order->status);
    case PaymentRole:
        return order->paymentMethod;
    case PhoneRole:
        return order->phone;
    case TotalTextRole:
        return money(order->total);
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderListModel::roleNames() const
{
    // These names replace Qt's default ones, so QML reaches the display text as "title".
    return {{OrderIdRole, "orderId"},         {NumberTextRole, "numberText"},   {TitleRole, "title"},
            {CustomerRole, "customerName"},   {TimeTextRole, "timeText"},       {SourceRole, "source"},
            {ServiceTextRole, "serviceText"}, {StatusTextRole, "statusText"},   {StatusColorRole, "statusColor"},
            {PaymentRole, "paymentMethod"},   {PhoneRole, "phone"},             {TotalTextRole, "totalText"}};
}

void OrderListModel::show(QList<OrderSummary> orders)
{
    _rows.set(std::move(orders));
}

void OrderListModel::retranslate()
{
    // Only the service text goes through Strings::t in data(), so only that role is announced. An
    // empty list is skipped because it has no first or last index to name.
    if (_rows.size() > 0)
        Q_EMIT dataChanged(index(0), index(_rows.size() - 1), {ServiceTextRole});
}

QVariant OrderListModel::order(int row) const
{
    const OrderSummary *record = _rows.recordAt(row);
    // The variant holds a copy, so the viewer's order does not change when the row later does.
    return record ? QVariant::fromValue(*record) : QVariant();
}

// A field that data() starts to show must be compared here too, or a change in it alone would
// leave the old text on screen.
bool OrderListModel::_sameContent(const OrderSummary &before, const OrderSummary &after)
{
    // What a row shows. The rest (address, note, lines) is kept up to date all the same: the row
    // keeps the newest record for the viewer.
    return before.status == after.status && before.number == after.number &&
           before.customerName == after.customerName && before.time == after.time &&
           before.source == after.source && before.service == after.service &&
           before.paymentMethod == after.paymentMethod && before.phone == after.phone &&
           before.total == after.total;
}

OrdersModel::OrdersModel(QObject *parent)
    : QObject(parent)
{}

void OrdersModel::setSession(SessionData *session)
{
    if (!assignFollowed(_session, session, _ordersConnection, &SessionData::ordersChanged, this, &OrdersModel::_onOrdersChanged))
        return;
    Q_EMIT dependenciesChanged();
    // The signal reports only later changes, so the orders the new session already holds are
    // fetched here. Without a session this empties the list.
    _onOrdersChanged();
}

void OrdersModel::setCommands(AppState *commands)
{
    // Commands are used only when refresh() runs, so neither chips nor rows need rebuilding.
    assignProperty(_commands, commands, this, &OrdersModel::dependenciesChanged);
}

void OrdersModel::setRevision(int revision)
{
    if (revision == _revision)
        return;
    _revision = revision;
    // The orders themselves are unchanged, so the rows only re-read their translated text and no
    // filtering is needed.
    _orders.retranslate();
    // This also renews the service chips, which have no signal of their own; the source chips need
    // the one below.
    Q_EMIT revisionChanged();
    Q_EMIT sourceChipsChanged();
}

QVariantList OrdersModel::sourceChips() const
{
    QVariantList chips;
    chips.reserve(_sourceValues.size());
    for (const QString &value : _sourceValues) {
        // Sources are shown as they come; only the chip for every source is translated.
        const QString label = value == allSources() ? Strings::t(value) : value;
        // The screen must hand back the value, not the label: the filter compares with the
        // untranslated "All".
        chips.append(QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}});
    }
    return chips;
}

QStringList OrdersModel::serviceChips() const
{
    QStringList labels;
    // A chip's position doubles as the service index that serviceFilter() returns and
    // toggleService() takes, so this order must match the enumeration's values.
    for (ServiceType service : allServiceTypes())
        labels.append(Strings::t(serviceTypeLabel(service)));
    return labels;
}

int OrdersModel::serviceFilter() const
{
    // No service type is negative, so -1 cannot be mistaken for one.
    return _filter.service ? static_cast<int>(*_filter.service) : -1;
}

void OrdersModel::setOpenOnly(bool openOnly)
{
    if (openOnly == _filter.openOnly)
        return;
    _filter.openOnly = openOnly;
    // The rows are updated before the signal, so a handler sees a list that already agrees with
    // the filter.
    _applyFilter();
    Q_EMIT filterChanged();
}

void OrdersModel::selectSource(const QString &source)
{
    if (source == _filter.source)
        return;
    // The text is not checked against the chips; one that is neither "All" nor the source of an
    // order leaves the list empty.
    _filter.source = source;
    _applyFilter();
    Q_EMIT filterChanged();
}

void OrdersModel::toggleService(int service)
{
    // The range is tested before the cast: 3 (takeaway) passes, while -1 and 4 are ignored without
    // a signal.
    if (service < 0 || service > static_cast<int>(ServiceType::takeaway))
        return;
    const auto type = static_cast<ServiceType>(service);
    // An empty filter equals no type, so the first tap on 1 selects it, a second tap on 1 clears
    // it, and a tap on 2 instead would switch to 2.
    if (_filter.service == type)
        _filter.service.reset();
    else
        _filter.service = type;
    _applyFilter();
    Q_EMIT filterChanged();
}

void OrdersModel::refresh()
{
    // The QPointer also turns null when the application state is destroyed, not just when none was
    // set.
    if (!_commands)
        return;
    // Success needs no action here, because this model takes its orders from the session and hears
    // of new ones through ordersChanged.
    runTask(
        this, _commands->refreshOrders(), [] {},
        // A failed reload shows as the session's error (the header's red server dot).
        [](const QString &) {});
}

void OrdersModel::_onOrdersChanged()
{
    static const QList<OrderSummary> none;
    const QList<OrderSummary> &all = _session ? _session->orders() : none;
    // Compared with the old values below, so a reload with the same sources in the same order
    // leaves the chips alone. A different order of first occurrence counts as a change.
    QStringList values = sourceChipValues(all);
    // The selected source keeps its value when its orders are gone (the list is then empty until
    // another chip is chosen).
    if (values != _sourceValues) {
        _sourceValues = std::move(values);
        Q_EMIT sourceChipsChanged();
    }
    // Runs even when the chips stay the same, since an order's status or other details may have
    // changed.
    _applyFilter();
}

void OrdersModel::_applyFilter()
{
    static const QList<OrderSummary> none;
    // Filtering starts from the session's full list, not from the rows shown, so loosening a
    // filter brings orders back.
    _orders.show(filterOrders(_session ? _session->orders() : none, _filter));
}

OrderViewerModel::OrderViewerModel(QObject *parent)
    : QObject(parent)
{}

QVariant OrderViewerModel::order() const
{
    return _order ? QVariant::fromValue(*_order) : QVariant();
}

void OrderViewerModel::setOrder(const QVariant &order)
{
    // The cast below is valid only for exactly this type. Anything else, such as an invalid
    // variant, clears the order rather than keeping the previous one.
    if (order.metaType() == QMetaType::fromType<OrderSummary>())
        _order = *static_cast<const OrderSummary *>(order.constData());
    else
        _order.reset();
    Q_EMIT changed();
}

void OrderViewerModel::setOrderSummary(const OrderSummary &order)
{
    _order = order;
    Q_EMIT changed();
}

void OrderViewerModel::setCommands(AppState *commands)
{
    assignProperty(_commands, commands, this, &OrderViewerModel::changed);
}

void OrderViewerModel::setRevision(int revision)
{
    // The texts are built on reading, so announcing the change is enough to have them translated
    // again.
    assignProperty(_revision, revision, this, &OrderViewerModel::changed);
}

QString OrderViewerModel::title() const
{
    // Like the getters below, this gives an empty value without an order, so bindings can be read
    // before one is set.
    return _order ? orderViewerTitle(_order->number) : QString();
}

QString OrderViewerModel::source() const
{
    return _order ? _order->source : QString();
}

QString OrderViewerModel::serviceText() const
{
    return _order ? Strings::t(serviceTypeLabel(_order->service)) : QString();
}

QString OrderViewerModel::statusText() const
{
    return _order ? orderStatusLabel(_order->status) : QString();
}

QColor OrderViewerModel::statusColorValue() const
{
    return _order ? statusColor(_order->status) : QColor();
}

QString OrderViewerModel::customerName() const
{
    return _order ? _order->customerName : QString();
}

QString OrderViewerModel::phone() const
{
    return _order ? _order->phone : QString();
}

QString OrderViewerModel::address() const
{
    return _order ? _order->address : QString();
}

QString OrderViewerModel::createdLine() const
{
    return _order ? orderCreatedLine(*_order) : QString();
}

QString OrderViewerModel::noteLine() const
{
    return _order ? orderNoteLine(_order->note) : QString();
}

QString OrderViewerModel::totalText() const
{
    return _order ? money(_order->total) : QString();
}

QVariantList OrderViewerModel::lines() const
{
    QVariantList list;
    if (!_order)
        return list;
    list.reserve(_order->lines.size());
    for (const OrderLineSummary &line : _order->lines) {
        list.append(QVariantMap{{QStringLiteral("quantity"), orderLineQuantity(line.qty)},
                                {QStringLiteral("name"), orderLineName(line)},
                                {QStringLiteral("changes"), line.changes},
                                {QStringLiteral("totalText"), money(line.total)}});
    }
    return list;
}

QVariantList OrderViewerModel::actions() const
{
    QVariantList list;
    if (!_order)
        return list;
    for (const StatusAction &action : statusActions(_order->status)) {
        // The status travels as a plain number, which the button passes back to changeStatus().
        list.append(QVariantMap{{QStringLiteral("label"), Strings::t(action.label)},
                                {QStringLiteral("status"), static_cast<int>(action.target)},
                                {QStringLiteral("color"), action.color}});
    }
    return list;
}

void OrderViewerModel::changeStatus(int status)
{
    if (!_order || !_commands)
        return;
    // The range test comes first so that only a real status is cast. A real one can still be
    // refused: a pending order cannot go straight to foodReady.
    if (status < 0 || status > static_cast<int>(OrderStatus::refunded) ||
        !offersStatusChange(_order->status, static_cast<OrderStatus>(status))) {
        Q_EMIT failed(Strings::t(QStringLiteral("This order cannot be changed to that status.")));
        return;
    }
    // No guard against a second tap: each tap asks for its change, and the first to succeed
    // closes the viewer.
    ++_running;
    // A count rather than a flag, because changes may overlap: two taps make 2, the first answer
    // leaves 1, and running() stays true until the second.
    Q_EMIT runningChanged();
    // The viewer's copy keeps its old status even after success; only setOrder() and
    // setOrderSummary() replace it.
    runTask(
        this, _commands->setOrderStatus(*_order, static_cast<OrderStatus>(status)),
        [this] {
            // Counted down before succeeded() or failed() is sent, so their handlers no longer see
            // this change as running.
            --_running;
            Q_EMIT runningChanged();
            Q_EMIT succeeded();
        },
        [this](const QString &failure) {
            --_running;
            Q_EMIT runningChanged();
            Q_EMIT failed(failure);
        });
}
