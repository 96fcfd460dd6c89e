// The sales report's work after a reload of the orders, without rendering: working the figures out
// over every loaded order and handing the rows to the report's list models. It must stay within
// one frame at 60 Hz (16.7 ms) for 10,000 orders of five lines each.

#include "state/session_data.h"
#include "ui/reports/reports_logic.h"
#include "ui/reports/reports_model.h"

#include <benchmark/benchmark.h>
#include <iterator>

namespace {

// A busy day: orders from four sources over the four service types, five lines each from a menu
// of 120 names, every tenth order refunded or cancelled.
QList<OrderSummary> bigDay(int orders)
{
    static const char *const sources[] = {"Local", "Online", "Phone", "Kiosk"};
    QList<OrderSummary> list;
    list.reserve(orders);
    for (int i = 0; i < orders; ++i) {
        OrderSummary order;
        order.id = QString::number(i);
        order.number = order.id;
        order.source = QString::fromLatin1(sources[i % std::size(sources)]);
        order.service = static_cast<ServiceType>(i % 4);
        order.total = 5 + (i % 97) * 0.35;
        order.status = i % 10 == 3 ? OrderStatus::refunded
                       : i % 10 == 7 ? OrderStatus::cancelled
                                     : static_cast<OrderStatus>(i % 5);
        for (int l = 0; l < 5; ++l) {
            OrderLineSummary line;
            line.qty = 1 + (i + l) % 3;
            line.name = QStringLiteral("Menu item %1").arg((i * 7 + l * 13) % 120);
            line.total = line.qty * 4.5;
            order.lines.append(line);
        }
        list.append(order);
    }
    return list;
}

} // namespace

// The figures alone.
static void BM_BuildSalesReport(benchmark::State &state)
{
    const QList<OrderSummary> orders = bigDay(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SalesReport report = buildSalesReport(orders);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_BuildSalesReport)->Arg(10000)->Unit(benchmark::kMillisecond);

// A reload as the open page sees it: the session's orders change, the report recomputes and its
// charts and best sellers update row by row. Two days alternate so the rows really change.
static void BM_ReportAfterReload(benchmark::State &state)
{
    const QList<OrderSummary> first = bigDay(static_cast<int>(state.range(0)));
    QList<OrderSummary> second = first;
    for (qsizetype i = 0; i < second.size(); i += 50)
        second[i] = second.at(i).copyWith(OrderStatus::refunded);
    SessionData session;
    ReportsModel report;
    report.setSession(&session);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        session.setOrders(flip ? first : second);
        benchmark::DoNotOptimize(report.salesText());
    }
    state.counters["sources"] = report.bySource()->count();
    state.counters["items"] = report.topItems()->count();
}
BENCHMARK(BM_ReportAfterReload)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
