// The orders screen's work per chip tap and per reload, without rendering: filtering a large list
// of loaded orders, handing the rows to the list's model and reading the rows a list shows. One
// frame at 60 Hz is 16.7 ms; a tap's or a reload's work should stay below it.

#include "state/session_data.h"
#include "ui/orders/orders_model.h"

#include <benchmark/benchmark.h>
#include <iterator>

namespace {

// 5,000 orders over six sources, every service type and every status, each with two lines.
QList<OrderSummary> manyOrders(int count)
{
    static const char *const sources[] = {"Local", "Online", "JustEat", "Deliveroo", "UberEats", "Phone"};
    constexpr int sourceCount = static_cast<int>(std::size(sources));
    const QDateTime start(QDate(2026, 3, 1), QTime(12, 0));
    QList<OrderSummary> orders;
    orders.reserve(count);
    for (int i = 0; i < count; ++i) {
        OrderSummary o;
        o.id = QStringLiteral("order-%1").arg(i);
        o.number = QString::number(100000 + i);
        o.source = QString::fromLatin1(sources[(i / 3) % sourceCount]);
        o.service = static_cast<ServiceType>(i % 4);
        o.customerName = QStringLiteral("Customer %1").arg(i);
        o.phone = QStringLiteral("07700 9%1").arg(i, 5, 10, QLatin1Char('0'));
        o.total = 5 + (i % 60) * 0.75;
        o.status = static_cast<OrderStatus>(i % 7);
        o.paymentMethod = i % 2 ? QStringLiteral("Card") : QStringLiteral("Cash");
        o.time = start.addSecs(-60LL * i);
        o.lines = {OrderLineSummary{1, QStringLiteral("Margherita"), QStringLiteral("Large"), {}, 11.5},
                   OrderLineSummary{2, QStringLiteral("Chips"), {}, {}, 5.6}};
        orders.append(std::move(o));
    }
    return orders;
}

// What a list reads for the rows on screen: about twenty rows of a wide table.
void readVisibleRows(const OrderListModel &model)
{
    const int shown = std::min(model.count(), 20);
    for (int row = 0; row < shown; ++row) {
        const QModelIndex index = model.index(row);
        for (int role = OrderListModel::OrderIdRole; role <= OrderListModel::TotalTextRole; ++role)
            benchmark::DoNotOptimize(model.data(index, role));
    }
}

} // namespace

// A tap on a service chip: every service in turn, then none, over 5,000 loaded orders.
static void BM_ServiceChipTap(benchmark::State &state)
{
    SessionData session;
    session.setOrders(manyOrders(static_cast<int>(state.range(0))));
    OrdersModel model;
    model.setSession(&session);
    int tap = 0;
    for (auto _ : state) {
        // 0, 0 (off), 1, 1 (off), ...: every other tap shows all the orders again.
        model.toggleService((tap++ / 2) % 4);
        readVisibleRows(*model.orders());
    }
    state.counters["rows"] = model.orders()->count();
}
BENCHMARK(BM_ServiceChipTap)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The hardest tap: "Open only" on and off, which removes and puts back rows scattered all over the
// list (three of every seven).
static void BM_OpenOnlyTap(benchmark::State &state)
{
    SessionData session;
    session.setOrders(manyOrders(static_cast<int>(state.range(0))));
    OrdersModel model;
    model.setSession(&session);
    for (auto _ : state) {
        model.setOpenOnly(!model.openOnly());
        readVisibleRows(*model.orders());
    }
}
BENCHMARK(BM_OpenOnlyTap)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A tap on a source chip, with a service filter on.
static void BM_SourceChipTap(benchmark::State &state)
{
    SessionData session;
    session.setOrders(manyOrders(static_cast<int>(state.range(0))));
    OrdersModel model;
    model.setSession(&session);
    model.toggleService(0);
    const QStringList sources{QStringLiteral("Local"), QStringLiteral("Online"), QStringLiteral("All")};
    int tap = 0;
    for (auto _ : state) {
        model.selectSource(sources.at(tap++ % sources.size()));
        readVisibleRows(*model.orders());
    }
}
BENCHMARK(BM_SourceChipTap)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A reload of 5,000 orders in which one changed its status: the source chips are rebuilt, the
// filter applied and the one row redrawn. Two reloads alternate so each one really changes a row.
static void BM_ReloadWithOneChange(benchmark::State &state)
{
    const QList<OrderSummary> before = manyOrders(static_cast<int>(state.range(0)));
    QList<OrderSummary> after = manyOrders(static_cast<int>(state.range(0)));
    after[2500].status = after[2500].status == OrderStatus::complete ? OrderStatus::accepted : OrderStatus::complete;
    SessionData session;
    session.setOrders(before);
    OrdersModel model;
    model.setSession(&session);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        session.setOrders(flip ? after : before);
        readVisibleRows(*model.orders());
    }
}
BENCHMARK(BM_ReloadWithOneChange)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
