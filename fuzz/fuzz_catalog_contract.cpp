// A catalogue answer of the terminal's own contract, read as a signed-in session reads it, and then
// used the way the till uses it: every product priced for every service, add-ons tapped, the
// items put in a basket, and the basket written out as the order forms and the kitchen ticket.

#include "fuzz_answers.h"

#include "data/haldor_repository.h"
#include "domain/cart.h"
#include "domain/pricing.h"
#include "state/app_state.h"
#include "ui/formats.h"
#include "ui/sales/sales_logic.h"

#include <cmath>

namespace {

const ServiceType services[] = {ServiceType::delivery, ServiceType::collection, ServiceType::dineIn,
                                ServiceType::takeaway};

void dump(const Json &value)
{
    (void)value.dump();
}

void useProduct(const Product &product, Cart &cart, const PricingEngine &engine)
{
    ItemSelection selection(product);
    for (const ServiceType service : services) {
        (void)productPriceText(product, service);
        (void)money(engine.price(selection, service).unitPrice);
    }
    // Every add-on tapped on, then each group's first add-on raised and tapped off again.
    for (const AddonGroup &group : product.groups) {
        for (const Addon &addon : group.addons)
            (void)engine.toggle(selection, group, addon);
        if (!group.addons.isEmpty()) {
            engine.setQty(selection, group, group.addons.first(), 3);
            (void)engine.toggle(selection, group, group.addons.first());
        }
        (void)selection.changesIn(group);
    }
    for (const ProductSize &size : product.sizes) {
        selection.sizeId = size.id;
        (void)engine.price(selection, ServiceType::dineIn);
    }
    (void)engine.missingRequired(selection);
    cart.add(selection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> answer = fuzz::answerOf(fuzz::bytesOf(data, size));
    if (!answer)
        return 0;
    Catalog catalog;
    try {
        catalog = HaldorRepository::catalogFromContract(*answer);
    } catch (const ApiTypeError &error) {
        fuzz::require(!error.message().isEmpty(), "a type error without a message");
        return 0;
    }

    for (const Category &category : catalog.categories)
        (void)catalog.productsOf(category.id);
    MenuIndex menu(catalog);
    (void)menu.visible(menu.currentCategoryId(QString()), QStringLiteral("a"));

    Cart cart;
    const PricingEngine engine;
    for (const Product &product : catalog.products)
        useProduct(product, cart, engine);
    for (const ServiceType service : services)
        cart.setService(service);
    cart.setTable(QStringLiteral("T1"));
    if (cart.lineCount() > 0)
        cart.changeQty(0, 2);

    const OrderDraft draft = cart.toDraft(true, QStringLiteral("Card"));
    dump(HaldorRepository::contractOrder(draft, QStringLiteral("store")));
    dump(HaldorRepository::genericOrder(draft, HaldorRepository::utcTimestamp(QDateTime::currentDateTimeUtc())));
    dump(AppState::ticketRecord(QStringLiteral("1001"), draft));
    (void)money(cart.total());
    (void)sumRows(cart);
    return 0;
}
