// The work behind one tap on the item details screen, without drawing: the editor's change, the
// price, and every value the pills and the price line read again afterwards. A tap has to fit in
// one frame (16 ms at 60 Hz) with room to spare for drawing.

#include "config/app_config.h"
#include "state/app_state.h"
#include "ui/sales/item_details_logic.h"
#include "ui/sales/item_details_model.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A demo session and an item details model on the Meat Feast, the product with the most add-ons.
struct DetailsSession
{
    QTemporaryDir dir;
    std::unique_ptr<AppConfig> config;
    std::unique_ptr<AppState> state;
    ItemDetailsModel model;

    DetailsSession()
    {
        Brand brand;
        brand.id = QStringLiteral("olvento");
        brand.displayName = QStringLiteral("Olvento");
        config = AppConfig::open(brand, dir.filePath(QStringLiteral("settings.ini")));
        config->setAgentUrl(QString());
        state = std::make_unique<AppState>(*config);
        QCoro::waitFor(state->startDemo());
        model.setSession(&state->data());
        model.setProductId(QStringLiteral("meatfeast"));
        if (!model.ready())
            std::abort();
    }

    // Everything the pills and the price line show after a change (the pills read only the rows
    // their lists report as changed; this reads them all).
    int redraw()
    {
        int sink = model.priceText().size() + model.selectedSizeId().size() + model.missingGroupId().size();
        const QList<AddonGroup> &groups = model.editor()->product().groups;
        for (int g = 0; g < groups.size(); ++g) {
            for (int a = 0; a < groups.at(g).addons.size(); ++a) {
                const AddonRow *row = model.addon(g, a);
                sink += row->on ? 1 : 0;
                sink += row->qty;
                sink += row->priceText.size();
            }
        }
        return sink;
    }
};

DetailsSession &session()
{
    static DetailsSession s;
    return s;
}

} // namespace

// The editor alone: switch mushrooms on and off, pricing after each.
static void BM_EditorTapAndPrice(benchmark::State &state)
{
    ItemEditor editor(session().model.editor()->product(), ServiceType::delivery);
    for (auto _ : state) {
        editor.tapAddon(2, 0);
        benchmark::DoNotOptimize(editor.price());
    }
}
BENCHMARK(BM_EditorTapAndPrice);

// A tap on an add-on pill as the screen sees it: the model's change and the full redraw.
static void BM_TapAddonAndRedraw(benchmark::State &state)
{
    DetailsSession &s = session();
    for (auto _ : state) {
        s.model.tap(3, 0); // a dip on, then off
        benchmark::DoNotOptimize(s.redraw());
    }
}
BENCHMARK(BM_TapAddonAndRedraw);

// A refused tap: the toppings already carry their two changes, so the third is turned down.
static void BM_RefusedTapAndRedraw(benchmark::State &state)
{
    DetailsSession s;
    s.model.tap(2, 0);
    s.model.tap(2, 1);
    for (auto _ : state) {
        s.model.tap(2, 2);
        benchmark::DoNotOptimize(s.redraw());
    }
}
BENCHMARK(BM_RefusedTapAndRedraw);

// Plus and minus on a quantity, and a size change.
static void BM_StepAndSizeAndRedraw(benchmark::State &state)
{
    DetailsSession &s = session();
    s.model.tap(3, 1);
    int i = 0;
    for (auto _ : state) {
        s.model.step(3, 1, (i & 1) ? -1 : 1);
        s.model.selectSize((i & 1) ? QStringLiteral("s") : QStringLiteral("l"));
        ++i;
        benchmark::DoNotOptimize(s.redraw());
    }
}
BENCHMARK(BM_StepAndSizeAndRedraw);

// "Add to Basket": the finished selection handed over as a QVariant and priced into the basket.
static void BM_AddToBasket(benchmark::State &state)
{
    DetailsSession &s = session();
    Cart &cart = s.state->cart();
    cart.clear();
    QVariant result;
    QObject::connect(&s.model, &ItemDetailsModel::accepted, &s.model,
                     [&result](const QVariant &v) { result = v; });
    for (auto _ : state) {
        s.model.add(QStringLiteral("no onions"));
        cart.add(*static_cast<const ItemSelection *>(result.constData()));
        benchmark::DoNotOptimize(cart.total());
        state.PauseTiming();
        cart.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddToBasket);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
