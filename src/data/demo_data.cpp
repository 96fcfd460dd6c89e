#include "data/demo_data.h"

namespace {

// Pizza sizes are named by their diameter in inches.
const QString smallName = QStringLiteral("Small 10\"");
const QString mediumName = QStringLiteral("Medium 12\"");
const QString largeName = QStringLiteral("Large 14\"");

Addon addon(const QString &id, const QString &name, double price, AddonKind kind = AddonKind::none,
            const QMap<QString, double> &pricesBySize = {})
{
    return Addon{id, name, price, pricesBySize, kind};
}

AddonGroup group(const QString &id, const QString &name, AddonMode mode, bool required,
                 const QStringList &defaults, const QList<Addon> &addons)
{
    AddonGroup g;
    g.id = id;
    g.name = name;
    g.mode = mode;
    g.required = required;
    g.defaults = defaults;
    g.addons = addons;
    return g;
}

// The groups without a builder are the same value for every product that carries them.

const AddonGroup &sauceGroup()
{
    static const AddonGroup g = group(QStringLiteral("sauce"), QStringLiteral("Sauce"), AddonMode::single,
                                      false, {QStringLiteral("tomato")},
                                      {addon(QStringLiteral("tomato"), QStringLiteral("Tomato Sauce"), 0),
                                       addon(QStringLiteral("bbq"), QStringLiteral("BBQ Sauce"), 0.5),
                                       addon(QStringLiteral("garlic"), QStringLiteral("Garlic Base"), 0.5)});
    return g;
}

const AddonGroup &dipsGroup()
{
    static const AddonGroup g =
        group(QStringLiteral("dips"), QStringLiteral("Dips"), AddonMode::multiple, false, {},
              {addon(QStringLiteral("dgarlic"), QStringLiteral("Garlic Dip"), 0.8),
               addon(QStringLiteral("dbbq"), QStringLiteral("BBQ Dip"), 0.8),
               addon(QStringLiteral("dchilli"), QStringLiteral("Sweet Chilli Dip"), 0.8),
               addon(QStringLiteral("ketchup"), QStringLiteral("Ketchup"), 0.5)});
    return g;
}

const AddonGroup &cookingGroup()
{
    static const AddonGroup g =
        group(QStringLiteral("cooking"), QStringLiteral("Cooking"), AddonMode::single, true, {},
              {addon(QStringLiteral("med"), QStringLiteral("Medium"), 0),
               addon(QStringLiteral("medwell"), QStringLiteral("Medium Well"), 0),
               addon(QStringLiteral("well"), QStringLiteral("Well Done"), 0)});
    return g;
}

const AddonGroup &kebabSauceGroup()
{
    static const AddonGroup g = [] {
        AddonGroup k = group(QStringLiteral("ksauce"), QStringLiteral("Kebab Sauces"), AddonMode::custom,
                             true, {QStringLiteral("kgarlic")},
                             {addon(QStringLiteral("kgarlic"), QStringLiteral("Garlic Sauce"), 0),
                              addon(QStringLiteral("kchilli"), QStringLiteral("Chilli Sauce"), 0),
                              addon(QStringLiteral("kmint"), QStringLiteral("Mint Yoghurt"), 0),
                              addon(QStringLiteral("kbbq"), QStringLiteral("BBQ Sauce"), 0)});
        k.maxSelect = 2;
        return k;
    }();
    return g;
}

const AddonGroup &sideGroup()
{
    static const AddonGroup g = group(QStringLiteral("side"), QStringLiteral("Side Choice"),
                                      AddonMode::single, true, {QStringLiteral("chips")},
                                      {addon(QStringLiteral("chips"), QStringLiteral("Chips"), 0),
                                       addon(QStringLiteral("rings"), QStringLiteral("Onion Rings"), 0.5),
                                       addon(QStringLiteral("sidesalad"), QStringLiteral("Side Salad"), 0)});
    return g;
}

const AddonGroup &wingDipsGroup()
{
    static const AddonGroup g = [] {
        AddonGroup w = group(QStringLiteral("wdips"), QStringLiteral("Dips"), AddonMode::multiple, false, {},
                             {addon(QStringLiteral("dgarlic"), QStringLiteral("Garlic Dip"), 0.8),
                              addon(QStringLiteral("dbbq"), QStringLiteral("BBQ Dip"), 0.8),
                              addon(QStringLiteral("dchilli"), QStringLiteral("Sweet Chilli Dip"), 0.8)});
        w.freeCount = 1;
        return w;
    }();
    return g;
}

const AddonGroup &drinkGroup()
{
    static const AddonGroup g =
        group(QStringLiteral("drink"), QStringLiteral("Choose Your Drink"), AddonMode::single, true, {},
              {addon(QStringLiteral("coke"), QStringLiteral("Coca-Cola"), 0),
               addon(QStringLiteral("diet"), QStringLiteral("Diet Coke"), 0),
               addon(QStringLiteral("fanta"), QStringLiteral("Fanta"), 0),
               addon(QStringLiteral("water"), QStringLiteral("Water"), 0)});
    return g;
}

const AddonGroup &dealToppingsGroup()
{
    static const AddonGroup g = [] {
        AddonGroup d = group(QStringLiteral("dealtop"), QStringLiteral("Toppings"), AddonMode::multiple,
                             false, {}, DemoData::_toppings().mid(0, 9));
        d.freeCount = 2;
        return d;
    }();
    return g;
}

OrderLineSummary line(double qty, const QString &name, const QString &size, const QString &changes,
                      double total)
{
    return OrderLineSummary{qty, name, size, changes, total};
}

} // namespace

QMap<QString, double> DemoData::_sz(double small, double medium, double large)
{
    return {{QStringLiteral("s"), small}, {QStringLiteral("m"), medium}, {QStringLiteral("l"), large}};
}

Product DemoData::_simple(const QString &id, const QString &name, const QString &categoryId, double price,
                          const QList<ProductSize> &sizes, const QList<AddonGroup> &groups)
{
    Product p;
    p.id = id;
    p.name = name;
    p.categoryId = categoryId;
    p.price = price;
    p.sizes = sizes;
    p.groups = groups;
    return p;
}

QList<ProductSize> DemoData::_rx(double regular, double large)
{
    return {ProductSize{QStringLiteral("r"), QStringLiteral("Regular"), regular},
            ProductSize{QStringLiteral("x"), QStringLiteral("Large"), large}};
}

Product DemoData::_pizza(const QString &id, const QString &name, const QStringList &defaultToppings,
                         double small, double medium, double large)
{
    AddonGroup toppings = group(QStringLiteral("toppings"), QStringLiteral("Toppings"), AddonMode::multiple,
                                false, defaultToppings, _toppings());
    toppings.maxChanges = 2;
    return _simple(id, name, QStringLiteral("pizza"), medium,
                   {ProductSize{QStringLiteral("s"), smallName, small},
                    ProductSize{QStringLiteral("m"), mediumName, medium},
                    ProductSize{QStringLiteral("l"), largeName, large}},
                   {_base(), sauceGroup(), toppings, dipsGroup()});
}

AddonGroup DemoData::_base()
{
    return group(
        QStringLiteral("base"), QStringLiteral("Pizza Base"), AddonMode::single, true,
        {QStringLiteral("classic")},
        {addon(QStringLiteral("classic"), QStringLiteral("Classic Crust"), 0),
         addon(QStringLiteral("thin"), QStringLiteral("Thin Crust"), 0),
         addon(QStringLiteral("deep"), QStringLiteral("Deep Pan"), 0, AddonKind::none, _sz(1, 1.5, 2)),
         addon(QStringLiteral("stuffed"), QStringLiteral("Stuffed Crust"), 0, AddonKind::none,
               _sz(1.5, 2, 2.5))});
}

AddonGroup DemoData::_extras(const QStringList &defaults)
{
    AddonGroup g =
        group(QStringLiteral("extras"), QStringLiteral("Burger Extras"), AddonMode::custom, false, defaults,
              {addon(QStringLiteral("cslice"), QStringLiteral("Cheese Slice"), 0.8),
               addon(QStringLiteral("bacon"), QStringLiteral("Bacon"), 1.2, AddonKind::meat),
               addon(QStringLiteral("egg"), QStringLiteral("Fried Egg"), 1.0),
               addon(QStringLiteral("jal"), QStringLiteral("Jalapenos"), 0.6, AddonKind::vegetable),
               addon(QStringLiteral("patty"), QStringLiteral("Extra Patty"), 2.5, AddonKind::meat)});
    g.maxSelect = 3;
    return g;
}

AddonGroup DemoData::_salad(const QStringList &defaults)
{
    const auto veg = AddonKind::vegetable;
    return group(QStringLiteral("salad"), QStringLiteral("Salad"), AddonMode::custom, false, defaults,
                 {addon(QStringLiteral("lettuce"), QStringLiteral("Lettuce"), 0, veg),
                  addon(QStringLiteral("tomato_s"), QStringLiteral("Tomato"), 0, veg),
                  addon(QStringLiteral("onion_s"), QStringLiteral("Onion"), 0, veg),
                  addon(QStringLiteral("pickles"), QStringLiteral("Pickles"), 0, veg),
                  addon(QStringLiteral("cabbage"), QStringLiteral("Red Cabbage"), 0, veg)});
}

QList<Addon> DemoData::_toppings()
{
    const auto veg = AddonKind::vegetable;
    const auto meat = AddonKind::meat;
    const auto sea = AddonKind::seafood;
    return {
        addon(QStringLiteral("mushroom"), QStringLiteral("Mushrooms"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("onion"), QStringLiteral("Onions"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("pepper"), QStringLiteral("Green Peppers"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("olive"), QStringLiteral("Black Olives"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("jalapeno"), QStringLiteral("Jalapenos"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("corn"), QStringLiteral("Sweetcorn"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("cheese"), QStringLiteral("Extra Cheese"), 1, AddonKind::none, _sz(1, 1.2, 1.5)),
        addon(QStringLiteral("pepperoni"), QStringLiteral("Pepperoni"), 1, meat, _sz(1, 1.3, 1.6)),
        addon(QStringLiteral("chicken"), QStringLiteral("Chicken"), 1, meat, _sz(1, 1.3, 1.6)),
        addon(QStringLiteral("ham"), QStringLiteral("Ham"), 1, meat, _sz(1, 1.3, 1.6)),
        addon(QStringLiteral("beef"), QStringLiteral("Spicy Beef"), 1, meat, _sz(1, 1.3, 1.6)),
        addon(QStringLiteral("pineapple"), QStringLiteral("Pineapple"), 0.8, veg, _sz(0.8, 1, 1.3)),
        addon(QStringLiteral("tuna"), QStringLiteral("Tuna"), 1.2, sea, _sz(1.2, 1.5, 1.8)),
        addon(QStringLiteral("prawn"), QStringLiteral("Prawns"), 1.5, sea, _sz(1.5, 1.8, 2.2)),
    };
}

Catalog DemoData::catalog()
{
    Catalog c;
    c.categories = {
        Category{QStringLiteral("pizza"), QStringLiteral("Pizzas"), 1},
        Category{QStringLiteral("burger"), QStringLiteral("Burgers"), 2},
        Category{QStringLiteral("kebab"), QStringLiteral("Kebabs"), 3},
        Category{QStringLiteral("sides"), QStringLiteral("Sides"), 4},
        Category{QStringLiteral("salad"), QStringLiteral("Salads"), 5},
        Category{QStringLiteral("dessert"), QStringLiteral("Desserts"), 6},
        Category{QStringLiteral("soft"), QStringLiteral("Soft Drinks"), 7},
        Category{QStringLiteral("hot"), QStringLiteral("Hot Drinks"), 8},
        Category{QStringLiteral("deals"), QStringLiteral("Meal Deals"), 9},
    };

    const auto s = [](const char *text) {
        return QString::fromLatin1(text);
    };
    const auto burger = QStringLiteral("burger");
    const auto kebab = QStringLiteral("kebab");
    const auto sides = QStringLiteral("sides");
    const auto salad = QStringLiteral("salad");
    const auto dessert = QStringLiteral("dessert");
    const auto soft = QStringLiteral("soft");
    const auto hot = QStringLiteral("hot");
    const auto deals = QStringLiteral("deals");

    c.products = {
        _pizza(s("margherita"), s("Margherita"), {s("cheese")}, 7.5, 8.5, 10.5),
        _pizza(s("pepperoni"), s("Pepperoni"), {s("cheese"), s("pepperoni")}, 8.9, 9.9, 11.9),
        _pizza(s("bbqchicken"), s("BBQ Chicken"), {s("cheese"), s("chicken"), s("onion")}, 9.5, 10.5, 12.5),
        _pizza(s("veg"), s("Vegetarian"), {s("cheese"), s("mushroom"), s("onion"), s("pepper"), s("olive")},
               8.5, 9.5, 11.5),
        _pizza(s("hawaiian"), s("Hawaiian"), {s("cheese"), s("ham"), s("pineapple")}, 8.9, 9.9, 11.9),
        _pizza(s("meatfeast"), s("Meat Feast"),
               {s("cheese"), s("pepperoni"), s("chicken"), s("ham"), s("beef")}, 10.5, 11.5, 13.5),

        _simple(
            s("classicburger"), s("Classic Burger"), burger, 7.5, _rx(7.5, 9),
            {cookingGroup(), _salad({s("lettuce"), s("tomato_s"), s("onion_s"), s("pickles")}), _extras({})}),
        _simple(
            s("cheeseburger"), s("Cheese Burger"), burger, 8, _rx(8, 9.5),
            {cookingGroup(), _salad({s("lettuce"), s("tomato_s"), s("pickles")}), _extras({s("cslice")})}),
        _simple(s("chickenfillet"), s("Chicken Fillet"), burger, 7.9),
        _simple(s("doublesmash"), s("Double Smash"), burger, 10.5, {},
                {_salad({s("lettuce"), s("onion_s"), s("pickles")}), _extras({s("cslice"), s("patty")})}),
        _simple(s("veggieburger"), s("Veggie Burger"), burger, 7.5),

        _simple(s("donerwrap"), s("Doner Wrap"), kebab, 7, _rx(7, 8.5),
                {_salad({s("lettuce"), s("tomato_s"), s("onion_s"), s("cabbage")}), kebabSauceGroup()}),
        _simple(s("chickenshish"), s("Chicken Shish"), kebab, 9.5, {}, {sideGroup(), kebabSauceGroup()}),
        _simple(s("lambshish"), s("Lamb Shish"), kebab, 11),
        _simple(s("mixedgrill"), s("Mixed Grill"), kebab, 14.5),

        _simple(s("chips"), s("Chips"), sides, 2.8),
        _simple(s("cheesychips"), s("Cheesy Chips"), sides, 3.8),
        _simple(s("rings"), s("Onion Rings"), sides, 3.2),
        _simple(s("garlicbread"), s("Garlic Bread"), sides, 3.5),
        _simple(s("wings"), s("Chicken Wings (6)"), sides, 5.5, {}, {wingDipsGroup()}),
        _simple(s("coleslaw"), s("Coleslaw"), sides, 1.5),

        _simple(s("greek"), s("Greek Salad"), salad, 5.5),
        _simple(s("caesar"), s("Caesar Salad"), salad, 6),
        _simple(s("garden"), s("Garden Salad"), salad, 4.5),

        _simple(s("fudge"), s("Chocolate Fudge Cake"), dessert, 4.5),
        _simple(s("cheesecake"), s("Cheesecake"), dessert, 4.5),
        _simple(s("icecream"), s("Ice Cream Tub"), dessert, 5.5),

        _simple(s("coke"), s("Coca-Cola 330ml"), soft, 1.5),
        _simple(s("diet"), s("Diet Coke 330ml"), soft, 1.5),
        _simple(s("water"), s("Water 500ml"), soft, 1.2),
        _simple(s("oj"), s("Orange Juice"), soft, 2),

        _simple(s("tea"), s("Tea"), hot, 1.8),
        _simple(s("coffee"), s("Coffee"), hot, 2.2),
        _simple(s("latte"), s("Latte"), hot, 2.8),

        _simple(s("pizzadeal"), s("Pizza + Chips + Drink"), deals, 13.5, {},
                {dealToppingsGroup(), drinkGroup()}),
        _simple(s("burgermeal"), s("Burger Meal"), deals, 11, {},
                {cookingGroup(), sideGroup(), drinkGroup()}),
        _simple(s("familydeal"), s("Family Deal"), deals, 29.9),
    };
    return c;
}

QList<OrderSummary> DemoData::orders()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString card = QStringLiteral("Card");
    const auto order = [&now](int number, const QString &source, ServiceType service, const QString &customer,
                              const QString &phone, double total, OrderStatus status, const QString &payment,
                              int minutesAgo, const QList<OrderLineSummary> &lines,
                              const QString &address = {}, const QString &note = {}) {
        OrderSummary o;
        o.id = QStringLiteral("demo-") + QString::number(number);
        o.number = QString::number(number);
        o.source = source;
        o.service = service;
        o.customerName = customer;
        o.phone = phone;
        o.total = total;
        o.status = status;
        o.paymentMethod = payment;
        o.time = now.addSecs(-60LL * minutesAgo);
        o.address = address;
        o.note = note;
        o.lines = lines;
        return o;
    };

    return {
        order(1042, QStringLiteral("Local"), ServiceType::delivery, QStringLiteral("Eleanor Whitcombe"),
              QStringLiteral("07700 900142"), 24.4, OrderStatus::accepted, card, 8,
              {line(1, QStringLiteral("Pepperoni"), largeName,
                    QStringLiteral("-Classic Crust +Stuffed Crust +2x Mushrooms"), 17.8),
               line(1, QStringLiteral("Chips"), {}, {}, 2.8),
               line(2, QStringLiteral("Coca-Cola 330ml"), {}, {}, 3.0)},
              QStringLiteral("14 Larkspur Road, LS6 2QW"), QStringLiteral("Ring the bell twice")),
        order(1041, QStringLiteral("JustEat"), ServiceType::collection, QStringLiteral("Tomasz Brennan"),
              QStringLiteral("07700 900587"), 18.9, OrderStatus::pending, card, 15,
              {line(1, QStringLiteral("Doner Wrap"), QStringLiteral("Large"), QStringLiteral("+Chilli Sauce"),
                    8.5),
               line(1, QStringLiteral("Cheesy Chips"), {}, {}, 3.8)}),
        order(1040, QStringLiteral("Deliveroo"), ServiceType::delivery, QStringLiteral("Priya Hallworth"),
              QStringLiteral("07700 900233"), 32.0, OrderStatus::foodReady, card, 30,
              {line(2, QStringLiteral("Meat Feast"), mediumName, {}, 23.0),
               line(1, QStringLiteral("Garlic Bread"), {}, {}, 3.5)},
              QStringLiteral("3 Quarry Mews, LS7 4DX")),
        order(1039, QStringLiteral("Local"), ServiceType::dineIn, QStringLiteral("Table 4"), {}, 46.5,
              OrderStatus::accepted, QStringLiteral("Cash"), 45,
              {line(2, QStringLiteral("Classic Burger"), {}, QStringLiteral("+Medium -Onion"), 15.0),
               line(1, QStringLiteral("Mixed Grill"), {}, {}, 14.5)}),
        order(1038, QStringLiteral("Online"), ServiceType::delivery, QStringLiteral("Callum Ferrisby"),
              QStringLiteral("07700 900761"), 21.3, OrderStatus::complete, card, 62,
              {line(1, QStringLiteral("Vegetarian"), largeName, {}, 11.5)},
              QStringLiteral("56 Kestrel Way, LS12 9HN")),
        order(1037, QStringLiteral("UberEats"), ServiceType::collection, QStringLiteral("Nadia Okonkwo-Lyle"),
              QStringLiteral("07700 900318"), 15.6, OrderStatus::complete, card, 80,
              {line(1, QStringLiteral("Burger Meal"), {}, QStringLiteral("+Well Done +Coca-Cola"), 11.0)}),
    };
}

const QList<TableInfo> &DemoData::tables()
{
    static const QList<TableInfo> plan = [] {
        const auto table = [](const char *id, const char *name, int seats, TableState state, double x,
                              double y, TableShape shape, double openTotal) {
            return TableInfo{QString::fromLatin1(id),
                             QString::fromLatin1(name),
                             seats,
                             state,
                             x,
                             y,
                             shape,
                             QStringLiteral("Ground Floor"),
                             openTotal};
        };
        return QList<TableInfo>{
            table("t1", "T1", 2, TableState::free, 0.06, 0.1, TableShape::round, 0),
            table("t2", "T2", 2, TableState::busy, 0.2, 0.1, TableShape::round, 18.4),
            table("t3", "T3", 4, TableState::free, 0.34, 0.1, TableShape::square, 0),
            table("t4", "T4", 4, TableState::busy, 0.48, 0.1, TableShape::square, 46.5),
            table("t5", "T5", 6, TableState::reserved, 0.06, 0.45, TableShape::square, 0),
            table("t6", "T6", 4, TableState::free, 0.2, 0.45, TableShape::square, 0),
            table("t7", "T7", 8, TableState::free, 0.4, 0.5, TableShape::long_, 0),
            table("b1", "B1", 1, TableState::busy, 0.7, 0.12, TableShape::stool, 6.2),
            table("b2", "B2", 1, TableState::free, 0.77, 0.12, TableShape::stool, 0),
            table("b3", "B3", 1, TableState::free, 0.84, 0.12, TableShape::stool, 0),
        };
    }();
    return plan;
}
