// The sales screen's work per keystroke and per tap, without rendering: filtering a large menu,
// handing the rows to the grid's model and reading the tiles a grid shows. One frame at 60 Hz is
// 16.7 ms; a keystroke's work should stay far below it.

#include "ui/sales/sales_logic.h"
#include "ui/sales/sales_model.h"

#include <benchmark/benchmark.h>
#include <iterator>
#include <memory>

namespace {

// A large menu: 5,000 products over 50 categories, names of a few words each, every tenth product
// with sizes (its price line then reads "from ...").
Catalog bigMenu(int products = 5000, int categories = 50)
{
    static const char *const words[] = {"Pizza",  "Burger", "Chicken", "Spicy", "Garlic",  "Cheese",
                                        "Double", "Vegan",  "Wrap",    "Salad", "Classic", "Smoky",
                                        "Fries",  "Shake",  "Lemon",   "Mango", "Tikka",   "Bacon"};
    constexpr int wordCount = static_cast<int>(std::size(words));
    Catalog catalog;
    for (int c = 0; c < categories; ++c)
        catalog.categories.append(
            Category{QStringLiteral("c%1").arg(c), QStringLiteral("Category %1").arg(c), c});
    catalog.products.reserve(products);
    for (int i = 0; i < products; ++i) {
        Product p;
        p.id = QStringLiteral("p%1").arg(i);
        p.name = QStringLiteral("%1 %2 %3 No.%4")
                     .arg(QString::fromLatin1(words[i % wordCount]),
                          QString::fromLatin1(words[(i / 3) % wordCount]),
                          QString::fromLatin1(words[(i / 7) % wordCount]))
                     .arg(i);
        p.categoryId = QStringLiteral("c%1").arg(i % categories);
        p.price = 3 + (i % 40) * 0.25;
        if (i % 10 == 0) {
            p.sizes = {ProductSize{QStringLiteral("s"), QStringLiteral("Small"), p.price},
                       ProductSize{QStringLiteral("l"), QStringLiteral("Large"), p.price + 2}};
        }
        catalog.products.append(std::move(p));
    }
    return catalog;
}

// What a grid reads for the tiles on screen: about four rows of six.
void readVisibleTiles(const ProductListModel &model)
{
    const int shown = std::min(model.count(), 24);
    for (int row = 0; row < shown; ++row) {
        const QModelIndex index = model.index(row);
        benchmark::DoNotOptimize(model.data(index, ProductListModel::ProductIdRole));
        benchmark::DoNotOptimize(model.data(index, ProductListModel::NameRole));
        benchmark::DoNotOptimize(model.data(index, ProductListModel::PriceTextRole));
        benchmark::DoNotOptimize(model.data(index, ProductListModel::HasOptionsRole));
    }
}

} // namespace

// Once per loaded menu: lower-casing every name.
static void BM_PrepareMenu(benchmark::State &state)
{
    const Catalog catalog = bigMenu(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuIndex(catalog));
}
BENCHMARK(BM_PrepareMenu)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One keystroke in the search field: filter, hand the rows to the grid's model, read the tiles on
// screen. The queries cycle through a word being typed, from many matches down to one.
static void BM_SearchKeystroke(benchmark::State &state)
{
    const auto menu = std::make_shared<const MenuIndex>(bigMenu(static_cast<int>(state.range(0))));
    ProductListModel model;
    const QStringList queries{
        QStringLiteral("c"),       QStringLiteral("ch"),        QStringLiteral("chi"),
        QStringLiteral("chic"),    QStringLiteral("chick"),     QStringLiteral("chicke"),
        QStringLiteral("chicken"), QStringLiteral("CHICKEN S"), QStringLiteral("no.4999")};
    qsizetype next = 0;
    for (auto _ : state) {
        const QString &query = queries.at(next++ % queries.size());
        model.show(menu, menu->visible(QString(), query), ServiceType::delivery);
        readVisibleTiles(model);
    }
}
BENCHMARK(BM_SearchKeystroke)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The worst keystroke: a one-letter query that matches nearly everything.
static void BM_SearchBroadQuery(benchmark::State &state)
{
    const auto menu = std::make_shared<const MenuIndex>(bigMenu(static_cast<int>(state.range(0))));
    ProductListModel model;
    bool flip = false;
    for (auto _ : state) {
        // Alternate two broad queries so the model really changes every time.
        flip = !flip;
        model.show(menu, menu->visible(QString(), flip ? QStringLiteral("a") : QStringLiteral("e")),
                   ServiceType::delivery);
        readVisibleTiles(model);
    }
    state.counters["rows"] = model.count();
}
BENCHMARK(BM_SearchBroadQuery)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A tap on a category tile.
static void BM_CategorySwitch(benchmark::State &state)
{
    const auto menu = std::make_shared<const MenuIndex>(bigMenu(static_cast<int>(state.range(0))));
    ProductListModel model;
    int category = 0;
    for (auto _ : state) {
        model.show(menu, menu->visible(QStringLiteral("c%1").arg(category++ % 50), QString()),
                   ServiceType::delivery);
        readVisibleTiles(model);
    }
}
BENCHMARK(BM_CategorySwitch)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A change of service type re-prices the tiles in place.
static void BM_ServiceChange(benchmark::State &state)
{
    const auto menu = std::make_shared<const MenuIndex>(bigMenu(static_cast<int>(state.range(0))));
    ProductListModel model;
    const QList<int> rows = menu->visible(QString(), QStringLiteral("e"));
    int service = 0;
    for (auto _ : state) {
        model.show(menu, rows, static_cast<ServiceType>(service++ % 4));
        readVisibleTiles(model);
    }
}
BENCHMARK(BM_ServiceChange)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
