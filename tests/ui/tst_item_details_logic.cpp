/*
 * Checks the rules behind the item details screen without showing it, from small pure functions up
 * to the model. The middle tests drive an ItemEditor by tapping and stepping add-ons of demo
 * products, then read its selection, its price and the outcome of finish(). The last test puts an
 * ItemDetailsModel over the same catalogue and follows such actions through signals and list rows.
 * Helpers turn readable group and add-on ids into the positions the editor works with. The
 * interface language outlives a test, so a test that changes it must change it back.
 */
#include "data/demo_data.h"
#include "l10n/strings.h"
#include "state/session_data.h"
#include "ui/sales/item_details_logic.h"
#include "ui/sales/item_details_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

namespace {

// Decodes as UTF-8 because the expected texts hold £, the middle dot and Farsi, which fromLatin1
// would garble.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// An unknown id ends the whole run through qFatal, which does not return, so callers use the
// product without checking and no return is needed after the loop.
Product demoProduct(const char *id)
{
    for (const Product &p : DemoData::catalog().products) {
        if (p.id == QLatin1String(id))
            return p;
    }
    qFatal("no demo product %s", id);
}

// Positions of a group and an add-on of the editor's product, by their ids.
struct At
{
    // -1 means no position. The add-on stays at -1 when only a group was asked for.
    int group = -1;
    int addon = -1;
};

// Searches by id so that the tests do not depend on the order of the demo data. A group that lacks
// the wanted add-on falls through to the qFatal below, just like an unknown group, so a typing
// mistake in a test cannot pass as a position that the editor ignores.
At at(const ItemEditor &editor, const char *groupId, const char *addonId = nullptr)
{
    const QList<AddonGroup> &groups = editor.product().groups;
    for (int g = 0; g < groups.size(); ++g) {
        if (groups.at(g).id != QLatin1String(groupId))
            continue;
        if (!addonId)
            return {g, -1};
        for (int a = 0; a < groups.at(g).addons.size(); ++a) {
            if (groups.at(g).addons.at(a).id == QLatin1String(addonId))
                return {g, a};
        }
    }
    qFatal("no %s/%s", groupId, addonId ? addonId : "");
}

bool isOn(const ItemEditor &editor, const char *groupId, const char *addonId)
{
    // Reads go by id straight to the selection, while taps and steps go by position.
    return editor.selection().isOn(s(groupId), s(addonId));
}

int qtyOf(const ItemEditor &editor, const char *groupId, const char *addonId)
{
    return editor.selection().qtyOf(s(groupId), s(addonId));
}

// Passes on the editor's answer: nullopt when the tap is not refused, otherwise the message for
// the user.
std::optional<QString> tap(ItemEditor &editor, const char *groupId, const char *addonId)
{
    const At where = at(editor, groupId, addonId);
    return editor.tapAddon(where.group, where.addon);
}

// Makes `times` separate steps of `delta` instead of one big step, as repeated presses of a button
// would, so the bounds apply at every press.
void step(ItemEditor &editor, const char *groupId, const char *addonId, int delta, int times = 1)
{
    const At where = at(editor, groupId, addonId);
    for (int i = 0; i < times; ++i)
        editor.stepQty(where.group, where.addon, delta);
}

// Takes just the fields that shape a subtitle. The id and name are fixed because no expected
// subtitle contains them.
AddonGroup groupWith(AddonMode mode, bool required, std::optional<int> maxSelect, int freeCount,
                     std::optional<int> maxChanges)
{
    AddonGroup g;
    g.id = s("g");
    g.name = s("Group");
    g.mode = mode;
    g.required = required;
    g.maxSelect = maxSelect;
    g.freeCount = freeCount;
    g.maxChanges = maxChanges;
    return g;
}

// Restores English after a test that switches the language.
struct LocaleGuard
{
    explicit LocaleGuard(const char *code) { Strings::setCurrentLocale(QString::fromLatin1(code)); }
    // A failed QCOMPARE returns from the test at once. As a destructor this still runs then, so
    // the next test starts in English.
    ~LocaleGuard() { Strings::setCurrentLocale(QStringLiteral("en")); }
};

} // namespace

class TestItemDetailsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutBreakpoint()
    {
        QVERIFY(!isItemDetailsWide(480));
        // Widths can be fractional, and 899.5 must not be rounded up to the breakpoint, which
        // itself counts as wide.
        QVERIFY(!isItemDetailsWide(899.5));
        QVERIFY(isItemDetailsWide(900));
        QVERIFY(isItemDetailsWide(1920));
    }

    void steppedQty_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::addRow("plus") << 1 << 1 << 2;
        QTest::addRow("plus stops at 20") << 20 << 1 << 20;
        // A quantity of 0 means the add-on is off, so the useful range is 1 to 20.
        QTest::addRow("minus at 1 turns off") << 1 << -1 << 0;
        QTest::addRow("minus never below 0") << 0 << -1 << 0;
        // The result is brought into range, not merely stopped from growing: 25 + 1 gives 20, not
        // 25 or 26.
        QTest::addRow("above the bound comes back to 20") << 25 << 1 << 20;
        // INT_MAX + 1 overflows a signed int, which is undefined behaviour, so the bound has to
        // hold without that sum being made in an int.
        QTest::addRow("no overflow") << INT_MAX << 1 << 20;
    }

    void steppedQty()
    {
        QFETCH(int, current);
        QFETCH(int, delta);
        QFETCH(int, expected);
        QCOMPARE(steppedAddonQty(current, delta), expected);
    }

    // A subtitle is a chain of parts joined by a middle dot, in a fixed order: required, how to
    // choose, free units, allowed changes. A part whose field is unset or zero is left out, so a
    // group with none of them gives an empty string. The Farsi column expects the "up to" and "max
    // changes" parts in English.
    void subtitle_data()
    {
        QTest::addColumn<AddonGroup>("group");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("farsi");
        QTest::addRow("required single") << groupWith(AddonMode::single, true, std::nullopt, 0, std::nullopt)
                                         << s("Required · choose one") << s("اجباری · یکی را انتخاب کنید");
        QTest::addRow("optional single") << groupWith(AddonMode::single, false, std::nullopt, 0, std::nullopt)
                                         << s("choose one") << s("یکی را انتخاب کنید");
        QTest::addRow("custom with limit")
            << groupWith(AddonMode::custom, false, 3, 0, std::nullopt) << s("up to 3") << s("up to 3");
        QTest::addRow("custom without limit")
            << groupWith(AddonMode::custom, false, std::nullopt, 0, std::nullopt) << QString() << QString();
        QTest::addRow("multiple with free units")
            << groupWith(AddonMode::multiple, false, std::nullopt, 2, std::nullopt)
            << s("qty allowed · 2 free") << s("تعداد مجاز · 2 رایگان");
        // maxSelect is 4 here, yet no "up to 4" is expected, because the mode is multiple.
        QTest::addRow("maxSelect ignored outside custom")
            << groupWith(AddonMode::multiple, false, 4, 0, 2) << s("qty allowed · max 2 changes")
            << s("تعداد مجاز · max 2 changes");
        // A required custom group with a limit of 2, one free unit and one allowed change yields
        // all four parts.
        QTest::addRow("everything") << groupWith(AddonMode::custom, true, 2, 1, 1)
                                    << s("Required · up to 2 · 1 free · max 1 changes")
                                    << s("اجباری · up to 2 · 1 رایگان · max 1 changes");
    }

    void subtitle()
    {
        QFETCH(AddonGroup, group);
        QFETCH(QString, english);
        QFETCH(QString, farsi);
        // This comparison needs English to be in force already. The guard below switches to Farsi
        // for the rest of the function only.
        QCOMPARE(addonGroupSubtitle(group), english);
        LocaleGuard fa("fa");
        QCOMPARE(addonGroupSubtitle(group), farsi);
    }

    void kindColours_data()
    {
        QTest::addColumn<AddonKind>("kind");
        QTest::addColumn<QRgb>("expected");
        // 0xFF123456 is the brand colour handed in by kindColours(). The other kinds have fixed
        // colours, so their rows also prove that the brand colour does not leak into them.
        QTest::addRow("plain takes the brand colour") << AddonKind::none << QRgb(0xFF123456);
        QTest::addRow("meat") << AddonKind::meat << QRgb(0xFFE53935);
        QTest::addRow("vegetable") << AddonKind::vegetable << QRgb(0xFF2E9D48);
        QTest::addRow("seafood") << AddonKind::seafood << QRgb(0xFF3B6FE0);
    }

    void kindColours()
    {
        QFETCH(AddonKind, kind);
        QFETCH(QRgb, expected);
        QCOMPARE(addonKindColor(kind, QColor::fromRgba(0xFF123456)).rgba(), expected);
    }

    void priceTextsAndMessages()
    {
        const Product pizza = demoProduct("margherita");
        // Add-ons are taken by position here: in the first group, 0 is the classic crust and 3 the
        // stuffed one. Both are references into `pizza`, which has to stay alive while they are
        // used.
        const Addon &stuffed = pizza.groups.at(0).addons.at(3);
        const Addon &classic = pizza.groups.at(0).addons.at(0);
        // The price depends on the size: 2.50 for large. Without a size the plain price counts,
        // and a price of 0 is shown as no text at all rather than as +£0.00.
        QCOMPARE(addonPriceText(stuffed, s("l")), s("+£2.50"));
        QCOMPARE(addonPriceText(stuffed, std::nullopt), QString()); // its plain price is 0
        QCOMPARE(addonPriceText(classic, s("m")), QString());
        QCOMPARE(missingGroupMessage(s("Base")), s("Base is required, please select"));
        LocaleGuard fa("fa");
        // The group's name is data and stays as it is.
        QCOMPARE(missingGroupMessage(s("Base")), s("Base اجباری است، لطفاً انتخاب کنید"));
    }

    void startsOnFirstSizeAndFollowsSizeChanges()
    {
        ItemEditor editor(demoProduct("margherita"), ServiceType::delivery);
        QCOMPARE(editor.selection().sizeId, std::optional<QString>(s("s")));
        // The default crust and toppings add nothing, so the opening price is the small size's own
        // 7.50.
        QCOMPARE(editor.price(), 7.5);

        QVERIFY(editor.selectSize(s("l")));
        QCOMPARE(editor.price(), 10.5);
        QVERIFY(tap(editor, "base", "stuffed") == std::nullopt);
        // 10.50 for the large size plus 2.50 for the crust.
        QCOMPARE(editor.price(), 13.0); // the stuffed crust's large price 2.50
        QVERIFY(editor.selectSize(s("m")));
        // The crust stays chosen across the size change, but its price is looked up again for the
        // new size.
        QCOMPARE(editor.price(), 10.5); // 8.50 + 2.00

        // An unknown size id is reported with false and leaves the earlier size in place.
        QVERIFY(!editor.selectSize(s("xl")));
        QCOMPARE(editor.selection().sizeId, std::optional<QString>(s("m")));
    }

    void livePriceFollowsQuantities()
    {
        // Margherita, medium, the default cheese at 3: two chargeable units at 1.20.
        ItemEditor editor(demoProduct("margherita"), ServiceType::delivery);
        editor.selectSize(s("m"));
        // Cheese starts at 1 by default, so two steps bring it to 3.
        step(editor, "toppings", "cheese", +1, 2);
        QCOMPARE(qtyOf(editor, "toppings", "cheese"), 3);
        // 8.50 + 2 × 1.20 = 10.90.
        QCOMPARE(editor.price(), 10.9);
    }

    void servicePricesOfProductsWithoutSizes()
    {
        Product p;
        p.id = s("p");
        p.name = s("Platter");
        p.price = 5;
        // A price set for a service replaces the plain price for that service alone. Collection
        // has no entry here and falls back to 5.
        p.servicePrices.insert(ServiceType::dineIn, 6.25);
        QCOMPARE(ItemEditor(p, ServiceType::dineIn).price(), 6.25);
        ItemEditor editor(p, ServiceType::collection);
        QCOMPARE(editor.price(), 5.0);
        // Changing the service of an existing editor must reprice it, not only affect editors made
        // later.
        editor.setService(ServiceType::dineIn);
        QCOMPARE(editor.price(), 6.25);
    }

    void singleGroups()
    {
        ItemEditor editor(demoProduct("margherita"), ServiceType::delivery);
        // Required: the chosen crust stays chosen; another moves the choice.
        QVERIFY(tap(editor, "base", "classic") == std::nullopt);
        QVERIFY(isOn(editor, "base", "classic"));
        QVERIFY(tap(editor, "base", "thin") == std::nullopt);
        QVERIFY(isOn(editor, "base", "thin"));
        QVERIFY(!isOn(editor, "base", "classic"));
        // Optional: the chosen sauce goes off.
        QVERIFY(tap(editor, "sauce", "tomato") == std::nullopt);
        QVERIFY(!isOn(editor, "sauce", "tomato"));
        // Quantities are kept as a map per group id. value() gives an empty map for an absent
        // group too, so this accepts either way of storing "nothing chosen".
        QVERIFY(editor.selection().quantities.value(s("sauce")).isEmpty());
    }

    void quantityControls()
    {
        ItemEditor editor(demoProduct("margherita"), ServiceType::delivery);
        QVERIFY(tap(editor, "dips", "dgarlic") == std::nullopt);
        QCOMPARE(qtyOf(editor, "dips", "dgarlic"), 1);
        // 25 presses from 1 would reach 26, so the last ones run into the bound of 20.
        step(editor, "dips", "dgarlic", +1, 25);
        QCOMPARE(qtyOf(editor, "dips", "dgarlic"), 20);
        step(editor, "dips", "dgarlic", -1, 19);
        QCOMPARE(qtyOf(editor, "dips", "dgarlic"), 1);
        step(editor, "dips", "dgarlic", -1);
        QVERIFY(!isOn(editor, "dips", "dgarlic"));
        // An add-on that is off has no entry at all. Keeping it with quantity 0 would make two
        // equal selections compare as different.
        QVERIFY(!editor.selection().quantities.value(s("dips")).contains(s("dgarlic")));

        // A tap on the pill turns it off whatever its quantity.
        tap(editor, "dips", "dbbq");
        step(editor, "dips", "dbbq", +1, 4);
        QCOMPARE(qtyOf(editor, "dips", "dbbq"), 5);
        QVERIFY(tap(editor, "dips", "dbbq") == std::nullopt);
        QCOMPARE(qtyOf(editor, "dips", "dbbq"), 0);

        // Groups without quantities offer no controls, so steps there change nothing.
        step(editor, "base", "classic", +1);
        QCOMPARE(qtyOf(editor, "base", "classic"), 1);
        // Nor do positions that do not exist.
        editor.stepQty(99, 0, +1);
        editor.stepQty(0, 99, +1);
        QVERIFY(editor.tapAddon(-1, 0) == std::nullopt);
    }

    void refusalsLeaveTheSelection()
    {
        ItemEditor burger(demoProduct("classicburger"), ServiceType::delivery);
        tap(burger, "extras", "cslice");
        tap(burger, "extras", "bacon");
        tap(burger, "extras", "egg");
        // A copy of the whole quantity map, so the comparison after the refusal also catches
        // changes in other groups.
        const auto before = burger.selection().quantities;
        const double price = burger.price();
        // The burger's extras allow three, so the fourth tap is refused.
        QCOMPARE(tap(burger, "extras", "patty"),
                 std::optional<QString>(s("Burger Extras: you can select up to 3")));
        QCOMPARE(burger.selection().quantities, before);
        QCOMPARE(burger.price(), price);

        ItemEditor pizza(demoProduct("margherita"), ServiceType::delivery);
        tap(pizza, "toppings", "mushroom");
        tap(pizza, "toppings", "onion");
        const auto pizzaBefore = pizza.selection().quantities;
        // Changes are counted against the default toppings: adding mushrooms and onions makes two,
        // and olives would be the third.
        QCOMPARE(tap(pizza, "toppings", "olive"),
                 std::optional<QString>(s("Toppings: max 2 changes to the default selection")));
        QCOMPARE(pizza.selection().quantities, pizzaBefore);
    }

    void missingRequiredGroupAndItsOutline()
    {
        ItemEditor editor(demoProduct("classicburger"), ServiceType::delivery);
        // finish() answers with either a selection or a refusal text. On refusal it also remembers
        // the group at fault, which the screen uses for its outline.
        ItemEditor::Outcome outcome = editor.finish(s("no onions"));
        QVERIFY(!outcome.selection);
        QCOMPARE(outcome.refusal, s("Cooking is required, please select"));
        QCOMPARE(editor.missingGroupId(), s("cooking"));
        QCOMPARE(editor.selection().note, QString()); // nothing is kept from a refused add

        // Sizes and quantity steps leave the outline; any add-on tap clears it, even a refused one.
        editor.selectSize(s("x"));
        // Burger extras have no quantities, so this step does not turn bacon on. That matters
        // below: the tap on bacon has to switch it on to fill the three places.
        step(editor, "extras", "bacon", +1);
        QCOMPARE(editor.missingGroupId(), s("cooking"));
        tap(editor, "extras", "cslice");
        tap(editor, "extras", "bacon");
        tap(editor, "extras", "egg");
        // The accepted taps have cleared the outline, so a second refused finish() sets it again.
        // Only then does the next check show that a refused tap clears it as well.
        editor.finish(QString());
        QCOMPARE(editor.missingGroupId(), s("cooking"));
        QVERIFY(tap(editor, "extras", "jal").has_value());
        QCOMPARE(editor.missingGroupId(), QString());

        tap(editor, "cooking", "well");
        // The note is trimmed at both ends, while the space between its words stays.
        outcome = editor.finish(s("  no onions \n"));
        QVERIFY(outcome.selection);
        QCOMPARE(outcome.selection->note, s("no onions"));
        QCOMPARE(outcome.selection->sizeId, std::optional<QString>(s("x")));
        QVERIFY(outcome.selection->isOn(s("cooking"), s("well")));
        QCOMPARE(editor.missingGroupId(), QString());
    }

    void firstMissingGroupInProductOrder()
    {
        // Burger Meal: Cooking and Choose Your Drink are both required and empty.
        ItemEditor editor(demoProduct("burgermeal"), ServiceType::delivery);
        // One refusal names one group, the first in the product's order. Once Cooking is filled,
        // the next finish() moves on to the drink.
        QCOMPARE(editor.finish(QString()).refusal, s("Cooking is required, please select"));
        tap(editor, "cooking", "med");
        QCOMPARE(editor.finish(QString()).refusal, s("Choose Your Drink is required, please select"));
        QCOMPARE(editor.missingGroupId(), s("drink"));
    }

    void blankNoteArrivesEmpty()
    {
        ItemEditor editor(demoProduct("margherita"), ServiceType::delivery);
        const ItemEditor::Outcome outcome = editor.finish(s(" \t\n "));
        // The margherita's required crust has a default, so finish() succeeds without any tap.
        QVERIFY(outcome.selection);
        QCOMPARE(outcome.selection->note, QString());
    }

    // The model looks the product up in the loaded catalogue and reports through its signals.
    void modelOverDemoCatalogue()
    {
        // Declared before the model, so it is destroyed after it. The model is given a pointer to
        // this object.
        SessionData session;
        session.setCatalog(DemoData::catalog());

        ItemDetailsModel model;
        model.setService(static_cast<int>(ServiceType::collection));
        model.setProductId(s("margherita"));
        // The product id alone is not enough: there is no item until the session supplies the
        // catalogue. Setting the id first shows that the model looks it up once the session
        // arrives.
        QVERIFY(!model.ready());
        model.setPrimaryColor(QColor::fromRgba(0xFF0A6CFF));
        model.setSession(&session);
        QVERIFY(model.ready());
        QCOMPARE(model.productName(), s("Margherita"));
        QVERIFY(model.hasSizeChoice());
        QCOMPARE(model.priceText(), s("£7.50"));
        QCOMPARE(model.groups().size(), 4);
        // Each entry is a map for the screen, and its "addons" value is a pointer to a list model.
        // The groups are crust, sauce, toppings and dips, so toppings are at 2 and dips at 3.
        const QVariantMap toppings = model.groups().at(2).toMap();
        QCOMPARE(toppings.value(s("multiple")).toBool(), true);
        auto *toppingList = qvariant_cast<AddonListModel *>(toppings.value(s("addons")));
        QVERIFY(toppingList);
        // Stays attached to the end of the test and reports a broken item model contract as a test
        // failure, including for the signals sent by the taps below.
        QAbstractItemModelTester tester(toppingList, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first topping has the vegetable colour. The one at row 6 has no kind and takes the
        // primary colour set above.
        QCOMPARE(toppingList->data(toppingList->index(0), AddonListModel::ColorRole).value<QColor>().rgba(),
                 QRgb(0xFF2E9D48));
        QCOMPARE(toppingList->data(toppingList->index(6), AddonListModel::ColorRole).value<QColor>().rgba(),
                 QRgb(0xFF0A6CFF));

        // The spies are attached after the setup, so their counts start at zero and cover just the
        // user actions.
        QSignalSpy changed(&model, &ItemDetailsModel::changed);
        QSignalSpy refused(&model, &ItemDetailsModel::refused);
        QSignalSpy accepted(&model, &ItemDetailsModel::accepted);
        auto *dipList = qvariant_cast<AddonListModel *>(model.groups().at(3).toMap().value(s("addons")));
        QVERIFY(dipList);
        QSignalSpy dipRows(dipList, &QAbstractItemModel::dataChanged);
        QSignalSpy toppingRows(toppingList, &QAbstractItemModel::dataChanged);
        model.tap(3, 0); // garlic dip on
        QCOMPARE(changed.count(), 1);
        // Only the garlic dip's pill is redrawn; the other groups' pills are left alone.
        QCOMPARE(dipRows.count(), 1);
        // dataChanged carries the first and last changed index. Both must be row 0, or more than
        // one pill would be redrawn.
        QCOMPARE(dipRows.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(dipRows.at(0).at(1).value<QModelIndex>().row(), 0);
        QCOMPARE(toppingRows.count(), 0);
        QVERIFY(model.addon(3, 0)->on);
        QCOMPARE(model.addon(3, 0)->qty, 1);
        QCOMPARE(model.addon(0, 0)->qty, 0); // the crust is on, but a single group shows no quantity
        model.step(3, 0, +1);
        QCOMPARE(model.addon(3, 0)->qty, 2);
        QCOMPARE(dipList->data(dipList->index(0), AddonListModel::QtyRole).toInt(), 2);
        // 7.50 for the small size plus two dips at 0.80 makes 9.10.
        QCOMPARE(model.priceText(), s("£9.10"));
        QCOMPARE(model.addon(0, 3)->priceText, s("+£1.50")); // stuffed crust, small
        QCOMPARE(model.addon(0, 0)->priceText, QString());   // classic crust costs nothing
        model.selectSize(s("l"));
        QCOMPARE(model.addon(0, 3)->priceText, s("+£2.50"));
        // Positions outside the lists give no add-on, so callers have to test the result before
        // using it.
        QVERIFY(!model.addon(0, 99));
        QVERIFY(!model.addon(-1, 0));

        model.tap(2, 0); // mushrooms
        model.tap(2, 1); // onions
        model.tap(2, 2); // peppers: a third change
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), s("Toppings: max 2 changes to the default selection"));

        model.add(s(" well done "));
        QCOMPARE(accepted.count(), 1);
        const QVariant result = accepted.at(0).at(0);
        // ItemSelection has no default constructor, so it is read in place rather than by value<T>().
        QCOMPARE(result.metaType(), QMetaType::fromType<ItemSelection>());
        const ItemSelection &selection = *static_cast<const ItemSelection *>(result.constData());
        QCOMPARE(selection.product.id, s("margherita"));
        QCOMPARE(selection.sizeId, std::optional<QString>(s("l")));
        QCOMPARE(selection.note, s("well done"));
        QCOMPARE(selection.qtyOf(s("dips"), s("dgarlic")), 2);
        QVERIFY(selection.isOn(s("toppings"), s("onion")));
        // The refused peppers must not reach the result, although the onions tapped just before
        // them do.
        QVERIFY(!selection.isOn(s("toppings"), s("pepper")));

        // An id the catalogue does not know leaves the screen without an item.
        model.setProductId(s("nothing"));
        QVERIFY(!model.ready());
        // Without an item both calls do nothing, so the accepted count stays at the 1 from before.
        model.add(QString());
        model.tap(0, 0);
        QCOMPARE(accepted.count(), 1);
    }
};

// A core application is enough, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestItemDetailsLogic)
#include "tst_item_details_logic.moc"
