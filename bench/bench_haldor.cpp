#include "data/haldor_repository.h"

#include <benchmark/benchmark.h>
#include <string>

// A large back-office menu: 20,000 products in 3 sizes, each with 4 add-on groups of 12 add-ons
// priced by size. This is the heaviest answer a signed-in terminal reads at every refresh.
static const Json &contractCatalogue()
{
    static const Json catalogue = [] {
        Json categories = Json::array();
        for (int c = 0; c < 40; ++c)
            categories.push_back({{"id", "cat-" + std::to_string(c)},
                                  {"name", "Category " + std::to_string(c)},
                                  {"order", c}});
        Json products = Json::array();
        for (int p = 0; p < 20000; ++p) {
            Json sizes = Json::array();
            for (const char *size : {"s", "m", "l"})
                sizes.push_back(
                    {{"id", size}, {"name", std::string("Size ") + size}, {"price", 8.5 + p % 7}});
            Json groups = Json::array();
            for (int g = 0; g < 4; ++g) {
                Json addons = Json::array();
                for (int a = 0; a < 12; ++a)
                    addons.push_back({{"id", "a" + std::to_string(a)},
                                      {"name", "Add-on " + std::to_string(a)},
                                      {"price", "0.90"},
                                      {"pricesBySize", {{"s", 0.7}, {"m", 0.9}, {"l", 1.2}}},
                                      {"kind", a % 2 ? "meat" : "vegetable"}});
                groups.push_back({{"id", "g" + std::to_string(g)},
                                  {"name", "Group " + std::to_string(g)},
                                  {"mode", g == 0 ? "single" : "multiple"},
                                  {"required", g == 0},
                                  {"maxSelect", 6},
                                  {"freeCount", 2},
                                  {"defaults", Json::array({"a0"})},
                                  {"addons", addons}});
            }
            products.push_back({{"id", "p-" + std::to_string(p)},
                                {"name", "Product " + std::to_string(p)},
                                {"categoryId", "cat-" + std::to_string(p % 40)},
                                {"price", 8.5},
                                {"servicePrices", {{"delivery", 9.5}, {"dinein", 8.0}}},
                                {"description", "A product"},
                                {"allergens", Json::array({"gluten", "milk"})},
                                {"sizes", sizes},
                                {"addonGroups", groups}});
        }
        return Json{
            {"menus", Json::array({"Main Menu"})}, {"categories", categories}, {"products", products}};
    }();
    return catalogue;
}

static void BM_ContractCatalogueMapping(benchmark::State &state)
{
    const Json &catalogue = contractCatalogue();
    for (auto _ : state) {
        Catalog catalog = HaldorRepository::catalogFromContract(catalogue);
        benchmark::DoNotOptimize(catalog);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
    state.counters["products"] = 20000;
}
BENCHMARK(BM_ContractCatalogueMapping)->Unit(benchmark::kMillisecond);

// The same answer from its text: what the terminal does with the bytes it received.
static void BM_ContractCatalogueParseAndMapping(benchmark::State &state)
{
    const std::string text = contractCatalogue().dump();
    for (auto _ : state) {
        Catalog catalog = HaldorRepository::catalogFromContract(Json::parse(text));
        benchmark::DoNotOptimize(catalog);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
}
BENCHMARK(BM_ContractCatalogueParseAndMapping)->Unit(benchmark::kMillisecond);

// The generic catalogue at its limit: the departments and ten item pages of 500.
static void BM_GenericCatalogueMapping(benchmark::State &state)
{
    Json departmentItems = Json::array();
    for (int d = 0; d < 20; ++d)
        departmentItems.push_back(
            {{"department", {{"id", d}, {"name", "Department " + std::to_string(d)}, {"order", 20 - d}}}});
    const Json departments = {{"items", departmentItems}, {"totalCount", 20}};

    std::vector<Json> pages;
    for (int page = 0; page < 10; ++page) {
        Json items = Json::array();
        for (int i = page * 500; i < (page + 1) * 500; ++i)
            items.push_back({{"item",
                              {{"id", 100000 + i},
                               {"description", "Item " + std::to_string(i)},
                               {"itemLookupCode", "IT" + std::to_string(i)},
                               {"price", "4.50"},
                               {"dineInPrice", 5.0},
                               {"deliveryPrice", nullptr},
                               {"active", i % 50 != 0}}},
                             {"departmentName", "Department " + std::to_string(i % 25)}});
        pages.push_back({{"items", items}, {"totalCount", 5000}});
    }

    for (auto _ : state) {
        const QList<Category> categories = HaldorRepository::categoriesFromDepartments(departments);
        const HaldorRepository::ItemCategories lookup(categories);
        QList<Product> products;
        for (const Json &page : pages)
            HaldorRepository::addItemPage(page, lookup, products);
        benchmark::DoNotOptimize(products);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_GenericCatalogueMapping)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
