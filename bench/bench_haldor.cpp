/*
 * Times turning catalogue answers into the terminal's records, at several depths. Three benchmarks
 * take the same 20,000-product contract catalogue: mapping alone, parsing plus mapping, and the
 * whole read from reply bytes; a bare simdjson parse gives the figure to hold them against. The
 * last one maps a generic catalogue of departments and item pages built here. Inputs are prepared
 * ahead of each timed loop, so the times cover only the work inside it.
 */
#include "data/haldor_repository.h"
#include "large_catalogue.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <string>

// The Json tree exists before the loop, so the gap between this and the parse-and-mapping run is
// roughly the cost of parsing and freeing the tree.
static void BM_ContractCatalogueMapping(benchmark::State &state)
{
    const Json &catalogue = contractCatalogue();
    for (auto _ : state) {
        Catalog catalog = HaldorRepository::catalogFromContract(catalogue);
        benchmark::DoNotOptimize(catalog);
    }
    // The count is written in rather than taken from the result, so it has to change together with
    // the generated catalogue.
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

// The terminal's reading of the same answer today: from the reply's bytes (envelope included) to
// the records, as the worker thread runs it.
static void BM_ContractCatalogueRead(benchmark::State &state)
{
    const std::string &text = contractCatalogueAnswer();
    const ApiAnswer answer{200, "application/json; charset=utf-8", receivedBody(text)};
    ReadGate gate;
    // Drawn once, outside the loop: every pass reads with the gate's latest ticket.
    const ReadGate::Ticket ticket = gate.next();
    for (auto _ : state) {
        Catalog catalog = HaldorRepository::readContractCatalogue(answer, ticket);
        benchmark::DoNotOptimize(catalog);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
}
BENCHMARK(BM_ContractCatalogueRead)->Unit(benchmark::kMillisecond);

// The practical limit: simdjson parsing the same bytes into its own document and nothing more.
static void BM_SimdjsonBareParse(benchmark::State &state)
{
    // simdjson reads past the end of its input, so the text is copied once into a padded buffer.
    const simdjson::padded_string text(contractCatalogueAnswer());
    // Kept across passes so its buffers are reused; each parsed document lives in the parser and
    // is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element document;
        if (parser.parse(text).get(document) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the answer");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
}
BENCHMARK(BM_SimdjsonBareParse)->Unit(benchmark::kMillisecond);

// The generic catalogue at its limit: the departments and ten item pages of 500.
static void BM_GenericCatalogueMapping(benchmark::State &state)
{
    Json departmentItems = Json::array();
    // The order runs against the ids: department 0 gets 20, department 19 gets 1.
    for (int d = 0; d < 20; ++d)
        departmentItems.push_back(
            {{"department", {{"id", d}, {"name", "Department " + std::to_string(d)}, {"order", 20 - d}}}});
    const Json departments = {{"items", departmentItems}, {"totalCount", 20}};

    std::vector<Json> pages;
    for (int page = 0; page < 10; ++page) {
        Json items = Json::array();
        // Page 3 holds items 1500 to 1999. One item in 50 is inactive, and names run to
        // "Department 24" while only 0 to 19 exist, so 200 items a page name an unlisted
        // department.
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
        // Built once per pass from the categories and shared by all ten pages, which append to one
        // list.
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
