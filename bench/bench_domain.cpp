#include "data/demo_data.h"
#include "domain/cart.h"
#include "domain/pricing.h"

#include <benchmark/benchmark.h>

namespace {

Product demoProduct(const char *id)
{
    for (const Product &p : DemoData::catalog().products) {
        if (p.id == QLatin1String(id))
            return p;
    }
    std::abort();
}

// A large meat feast with every group touched: stuffed crust, BBQ sauce, toppings swapped and
// doubled, and three kinds of dip.
ItemSelection loadedPizza()
{
    const PricingEngine engine;
    ItemSelection sel(demoProduct("meatfeast"));
    sel.sizeId = QStringLiteral("l");
    const QList<AddonGroup> &groups = sel.product.groups;
    engine.toggle(sel, groups.at(0), groups.at(0).addons.at(3));     // stuffed crust
    engine.toggle(sel, groups.at(1), groups.at(1).addons.at(1));     // BBQ sauce
    engine.toggle(sel, groups.at(2), groups.at(2).addons.at(0));     // mushrooms
    engine.toggle(sel, groups.at(2), groups.at(2).addons.at(9));     // ham off
    engine.setQty(sel, groups.at(2), groups.at(2).addons.at(6), 3);  // extra cheese
    engine.setQty(sel, groups.at(2), groups.at(2).addons.at(13), 2); // prawns
    engine.setQty(sel, groups.at(3), groups.at(3).addons.at(0), 2);
    engine.setQty(sel, groups.at(3), groups.at(3).addons.at(1), 1);
    engine.setQty(sel, groups.at(3), groups.at(3).addons.at(3), 4);
    return sel;
}

// n distinct lines (each with its own note, so none merge), alternating a loaded pizza and a drink.
void fill(Cart &cart, int n)
{
    static const ItemSelection pizza = loadedPizza();
    static const ItemSelection coke(demoProduct("coke"));
    for (int i = 0; i < n; ++i) {
        ItemSelection sel = i % 2 == 0 ? pizza : coke;
        sel.note = QStringLiteral("line %1").arg(i);
        cart.add(std::move(sel));
    }
}

} // namespace

// The item editor prices on every tap.
static void BM_PriceLoadedPizza(benchmark::State &state)
{
    const PricingEngine engine;
    const ItemSelection sel = loadedPizza();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.price(sel, ServiceType::delivery));
}
BENCHMARK(BM_PriceLoadedPizza);

// A toggle that is refused by maxChanges and rolled back.
static void BM_ToggleRefused(benchmark::State &state)
{
    const PricingEngine engine;
    ItemSelection sel = loadedPizza();
    const AddonGroup toppings = sel.product.groups.at(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.toggle(sel, toppings, toppings.addons.at(1)));
}
BENCHMARK(BM_ToggleRefused);

// Adding line by line: every add compares merge keys with the lines already there.
static void BM_CartAddLines(benchmark::State &state)
{
    for (auto _ : state) {
        Cart cart;
        fill(cart, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(cart.total());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CartAddLines)->Arg(20)->Arg(200);

// One more line into a full basket, merging with the last line.
static void BM_CartAddMergingInto200(benchmark::State &state)
{
    Cart cart;
    fill(cart, 200);
    ItemSelection last = cart.lines().last().selection;
    for (auto _ : state)
        cart.add(last);
}
BENCHMARK(BM_CartAddMergingInto200);

// A service change prices every line again.
static void BM_CartReprice200(benchmark::State &state)
{
    Cart cart;
    fill(cart, 200);
    bool dineIn = false;
    for (auto _ : state) {
        cart.setService(dineIn ? ServiceType::dineIn : ServiceType::collection);
        dineIn = !dineIn;
        benchmark::DoNotOptimize(cart.total());
    }
}
BENCHMARK(BM_CartReprice200);

static void BM_CartTotals200(benchmark::State &state)
{
    Cart cart;
    fill(cart, 200);
    cart.setAdjustments(10, 1.5, std::nullopt, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(cart.total());
}
BENCHMARK(BM_CartTotals200);

static void BM_BuildOrderDraft(benchmark::State &state)
{
    Cart cart;
    fill(cart, static_cast<int>(state.range(0)));
    cart.setCustomer(QStringLiteral("Bench Customer"), QStringLiteral("07700 900999"),
                     QStringLiteral("1 Bench St"));
    for (auto _ : state) {
        const OrderDraft draft = cart.toDraft(true, QStringLiteral("Card"));
        benchmark::DoNotOptimize(draft.total);
        for (const OrderDraftLine &line : draft.lines)
            benchmark::DoNotOptimize(line.modifierText());
    }
}
BENCHMARK(BM_BuildOrderDraft)->Arg(5)->Arg(200);

BENCHMARK_MAIN();
