#include "ui/formats.h"

#include <benchmark/benchmark.h>

// Every basket line, sum row and order card formats money; it runs many times per frame.
static void BM_Money(benchmark::State &state)
{
    double amount = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(money(amount));
        amount += 1.37;
    }
}
BENCHMARK(BM_Money);

static void BM_TimeOf(benchmark::State &state)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(21, 40));
    for (auto _ : state)
        benchmark::DoNotOptimize(timeOf(when));
}
BENCHMARK(BM_TimeOf);

BENCHMARK_MAIN();
