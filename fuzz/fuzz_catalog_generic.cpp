// The back office's generic catalogue: a departments answer and pages of items, as the terminal
// reads them when the server has no catalogue endpoint of the terminal's own. The input is one
// answer; a list answer is taken as the departments followed by the item pages.

#include "fuzz_answers.h"

#include "data/haldor_repository.h"

#include <algorithm>

namespace {

template<typename Read>
void tolerate(Read read)
{
    try {
        read();
    } catch (const ApiTypeError &error) {
        fuzz::require(!error.message().isEmpty(), "a type error without a message");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> answer = fuzz::answerOf(fuzz::bytesOf(data, size));
    if (!answer)
        return 0;

    std::vector<const Json *> pages;
    const Json *departments = &*answer;
    if (answer->is_array() && !answer->empty()) {
        departments = &answer->front();
        for (size_t i = 1; i < answer->size(); ++i)
            pages.push_back(&(*answer)[i]);
    } else {
        pages.push_back(&*answer);
    }

    Catalog catalog;
    tolerate([&] { catalog.categories = HaldorRepository::categoriesFromDepartments(*departments); });
    const HaldorRepository::ItemCategories categories(catalog.categories);
    for (const Json *page : pages) {
        tolerate([&] {
            const qsizetype count = HaldorRepository::addItemPage(*page, categories, catalog.products);
            fuzz::require(count >= 0, "a page with a negative count");
            (void)JsonRead::integer(*page, "totalCount");
        });
    }
    // Every item lands in a category the terminal knows, or in the one it adds.
    for (const Product &product : catalog.products) {
        const bool known = std::any_of(catalog.categories.cbegin(), catalog.categories.cend(),
                                       [&](const Category &c) { return c.id == product.categoryId; });
        fuzz::require(known || (catalog.categories.isEmpty() && product.categoryId == QLatin1String("all")),
                      "an item in no category");
    }
    return 0;
}
