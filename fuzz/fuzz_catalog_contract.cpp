// A catalogue answer of the terminal's own contract, read as a signed-in session reads it, and then
// used the way the till uses it: every product priced for every service, add-ons tapped, the
// items put in a basket, and the basket written out as the order forms and the kitchen ticket.
// The fast reader must give exactly the records of the general one whenever it takes an answer.

#include "fuzz_answers.h"

#include "data/catalog_reader.h"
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

QString numberText(double value)
{
    return (std::signbit(value) ? QStringLiteral("-") : QString()) + QString::number(std::fabs(value), 'g', 17);
}

// Every field of a catalogue in one text, so the two readers' records compare field by field.
QString describe(const Catalog &catalog)
{
    QStringList out;
    for (const Category &c : catalog.categories)
        out << QStringLiteral("category %1|%2|%3").arg(c.id, c.name).arg(c.order);
    for (const Product &p : catalog.products) {
        out << QStringLiteral("product %1|%2|%3|%4").arg(p.id, p.name, p.categoryId, numberText(p.price));
        for (auto it = p.servicePrices.cbegin(); it != p.servicePrices.cend(); ++it)
            out << QStringLiteral("  service %1 %2").arg(int(it.key())).arg(numberText(it.value()));
        for (const ProductSize &size : p.sizes)
            out << QStringLiteral("  size %1|%2|%3").arg(size.id, size.name, numberText(size.price));
        for (const AddonGroup &g : p.groups) {
            out << QStringLiteral("  group %1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(g.id, g.name)
                       .arg(int(g.mode))
                       .arg(g.required)
                       .arg(g.maxSelect ? QString::number(*g.maxSelect) : QStringLiteral("none"))
                       .arg(g.freeCount)
                       .arg(g.maxChanges ? QString::number(*g.maxChanges) : QStringLiteral("none"))
                       .arg(g.defaults.join(QLatin1Char(',')));
            for (const Addon &a : g.addons) {
                out << QStringLiteral("    addon %1|%2|%3|%4").arg(a.id, a.name, numberText(a.price)).arg(int(a.kind));
                for (auto it = a.pricesBySize.cbegin(); it != a.pricesBySize.cend(); ++it)
                    out << QStringLiteral("      by size %1 %2").arg(it.key(), numberText(it.value()));
            }
        }
    }
    return out.join(QLatin1Char('\n'));
}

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
    const ApiAnswer raw{200, "application/json; charset=utf-8", fuzz::bytesOf(data, size)};
    if (const std::optional<Catalog> quick = CatalogReader::readContract(raw)) {
        std::optional<Json> answer = fuzz::answerOf(raw.body);
        fuzz::require(answer.has_value(), "the fast reader took an answer the general one refuses");
        try {
            fuzz::require(describe(*quick) == describe(HaldorRepository::catalogFromContract(*answer)),
                          "the fast reader's records differ from the general reader's");
        } catch (const ApiTypeError &) {
            fuzz::fail("the fast reader took an answer of the wrong shape");
        }
    }

    // The way a signed-in session reads it: the fast reader, else the general one.
    Catalog catalog;
    try {
        ReadGate gate;
        catalog = HaldorRepository::readContractCatalogue(raw, gate.next());
    } catch (const ApiTypeError &error) {
        fuzz::require(!error.message().isEmpty(), "a type error without a message");
        return 0;
    } catch (const ApiException &error) {
        fuzz::require(!error.message().isEmpty(), "an error without a message");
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
    dump(AppState::ticketRecord(QStringLiteral("1001"), draft, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)));
    (void)money(cart.total());
    (void)sumRows(cart);
    return 0;
}
