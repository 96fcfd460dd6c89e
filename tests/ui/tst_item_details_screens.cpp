/*
 * Drives the item details page in its window with the demo data, as a user would. Each test starts
 * a ScreenFixture, opens the page through openDetails(), taps items by object name and reads back
 * their properties, their places or the toast. Closing the page calls a script handler that stores
 * its result in a PageResults object, where the test picks it up. Pages slide in and out, so tests
 * have to wait for the page to come to rest before tapping and for the stack to shrink before
 * reading a result.
 */
#include "support/screen_fixture.h"

#include <QJSValue>
#include <QMap>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using testsupport::ScreenFixture;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Receives what a pushed page is closed with.
class PageResults : public QObject
{
    Q_OBJECT

public:
    // One entry for each call of the handler. A page closed without a result adds an invalid
    // QVariant, so an empty list means that the page has not reported back at all.
    QVariantList results;

    // Invokable so that the script handler can call it by name.
    Q_INVOKABLE void take(const QVariant &result) { results.append(result); }
};

// Opens the item details page above the shell the way the sales screen does, with a result handler
// that hands the result to `results`.
QObject *openDetails(ScreenFixture &screen, PageResults &results, const QString &productId,
                     ServiceType service)
{
    // The handler has to be made in the engine that runs the window, because a QJSValue cannot be
    // used in another engine.
    QQmlEngine *engine = qmlEngine(screen.window());
    // The object belongs to the test, usually as a local variable. Without this, newQObject()
    // would give an object without a parent to the script engine, whose garbage collector could
    // then delete it.
    QQmlEngine::setObjectOwnership(&results, QQmlEngine::CppOwnership);
    // The outer function is called at once with the wrapped object and returns the real handler,
    // which keeps hold of it as `sink`. This way no global name has to be added to the engine.
    const QJSValue handler =
        engine->evaluate(s("(function (sink) { return function (result) { sink.take(result) } })"))
            .call({engine->newQObject(&results)});
    // The service travels as a plain int, as it also does in the model's setService().
    const QVariantMap properties{{s("productId"), productId}, {s("service"), static_cast<int>(service)}};
    QVariant page;
    // pushPage takes and returns QVariant values when called from C++, so even the URL and the
    // handler are wrapped in one.
    QMetaObject::invokeMethod(screen.window(), "pushPage", Q_RETURN_ARG(QVariant, page),
                              Q_ARG(QVariant, QUrl(s("qrc:/Olvento/sales/ItemDetailsPage.qml"))),
                              Q_ARG(QVariant, properties), Q_ARG(QVariant, QVariant::fromValue(handler)));
    // Tapped only once it has slid in.
    if (!QTest::qWaitFor([&] { return screen.isAtRest(s("itemDetailsPage")); }))
        return nullptr;
    // Gives null if no page object came back. A page that does not come to rest gives null too, so
    // QVERIFY around the call covers both cases.
    return page.value<QObject *>();
}

// 1 means that the details page has gone and just the page beneath it is left.
int pageDepth(const ScreenFixture &screen)
{
    return screen.find(s("pageStack"))->property("depth").toInt();
}

// A missing item reads as empty text, so a comparison with a real text fails with a readable
// message instead of a crash.
QString textOf(const ScreenFixture &screen, const QString &name)
{
    // Without the marks that keep amounts left to right in Farsi and Arabic.
    QObject *object = screen.find(name);
    return object ? object->property("text").toString().remove(QChar(0x200E)) : QString();
}

// A pill that cannot be found counts as not selected.
bool selected(const ScreenFixture &screen, const QString &pill)
{
    QObject *object = screen.find(pill);
    return object && object->property("selected").toBool();
}

// The same rule as for pills: a panel that cannot be found counts as not highlighted.
bool highlighted(const ScreenFixture &screen, const QString &panel)
{
    QObject *object = screen.find(panel);
    return object && object->property("highlighted").toBool();
}

// Where every size and add-on pill of the page stands, by name.
void collectPills(QQuickItem *item, QMap<QString, QRectF> &pills)
{
    const QString name = item->objectName();
    // Parts inside a pill share its prefix, such as addon_dips_dgarlicLabel, so the class check
    // keeps out texts and other items that are not buttons. The class is given by name because its
    // C++ header is private to Qt.
    if ((name.startsWith(s("addon_")) || name.startsWith(s("size_"))) && item->inherits("QQuickAbstractButton"))
        pills.insert(name, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
    // Walks the visual children, which hold the items on display whatever their QObject parents
    // are. Hidden items are visited as well.
    for (QQuickItem *child : item->childItems())
        collectPills(child, pills);
}

// Two of these maps are equal when they hold the same names with the same rectangles, so a pill
// that moves, grows, appears or vanishes shows up as a difference.
QMap<QString, QRectF> pillPlaces(const ScreenFixture &screen)
{
    QMap<QString, QRectF> pills;
    collectPills(screen.window()->contentItem(), pills);
    return pills;
}

const ItemSelection *selectionIn(const QVariant &result)
{
    // A cancelled page leaves an invalid QVariant, whose type does not match, so callers get null.
    // Otherwise the pointer leads into the variant's own data and is not the caller's to delete.
    if (result.metaType() != QMetaType::fromType<ItemSelection>())
        return nullptr;
    return static_cast<const ItemSelection *>(result.constData());
}

} // namespace

class TestItemDetailsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one order from the opened page to the handler's result, with the price checked after
    // each kind of choice.
    void configuresAndClosesWithTheSelection()
    {
        ScreenFixture screen;
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("margherita"), ServiceType::collection));
        QVERIFY(screen.isShown(s("itemDetailsPage")));
        QCOMPARE(textOf(screen, s("detailsTitle")), s("Margherita"));
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £7.50"));
        QVERIFY(selected(screen, s("size_s")));
        QVERIFY(selected(screen, s("addon_base_classic")));
        QVERIFY(selected(screen, s("addon_toppings_cheese")));
        // Pepperoni counts as meat, so its pill has the meat colour and not the brand's.
        QCOMPARE(screen.find(s("addon_toppings_pepperoni"))->property("color").value<QColor>().rgba(),
                 QRgb(0xFFE53935));
        QCOMPARE(screen.find(s("group_toppings"))->property("subtitle").toString(),
                 s("qty allowed · max 2 changes"));

        // A size moves the price and the add-ons' size prices.
        QCOMPARE(screen.find(s("addon_base_stuffed"))->property("priceText").toString(), s("+£1.50"));
        // Taps land on the label inside the pill, and the pill itself is then checked for the
        // effect.
        QVERIFY(screen.tap(s("size_lLabel")));
        QVERIFY(selected(screen, s("size_l")));
        QVERIFY(!selected(screen, s("size_s")));
        QCOMPARE(screen.find(s("addon_base_stuffed"))->property("priceText").toString(), s("+£2.50"));
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £10.50"));

        // A quantity group: on at 1 with its controls, then up to 3.
        QVERIFY(!screen.isShown(s("addon_dips_dgarlicMinus")));
        QVERIFY(screen.tap(s("addon_dips_dgarlicLabel")));
        QVERIFY(selected(screen, s("addon_dips_dgarlic")));
        QVERIFY(screen.isShown(s("addon_dips_dgarlicMinus")));
        QVERIFY(screen.tap(s("addon_dips_dgarlicPlus")));
        QVERIFY(screen.tap(s("addon_dips_dgarlicPlus")));
        QCOMPARE(textOf(screen, s("addon_dips_dgarlicQty")), s("3"));
        // 10.50 for the large size plus three dips at 0.80 makes 12.90.
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £12.90"));
        // A single group shows no controls even for the chosen add-on.
        QVERIFY(!screen.isShown(s("addon_base_classicMinus")));

        // Writes the text straight into the field, without key events. The spaces around it check
        // that the note arrives trimmed.
        screen.find(s("noteField"))->setProperty("text", s("  well done  "));
        QVERIFY(screen.tap(s("addToBasket")));
        // Runs the event loop until the page has left the stack, then the result is read.
        QTRY_COMPARE(pageDepth(screen), 1);
        QCOMPARE(results.results.size(), 1);
        const ItemSelection *selection = selectionIn(results.results.at(0));
        QVERIFY(selection);
        QCOMPARE(selection->product.id, s("margherita"));
        QCOMPARE(selection->sizeId, std::optional<QString>(s("l")));
        QCOMPARE(selection->qtyOf(s("dips"), s("dgarlic")), 3);
        QCOMPARE(selection->note, s("well done"));
        // Adding to the basket is the sales screen's part.
        QVERIFY(screen.state().cart().isEmpty());
    }

    // Selecting a pill, one with quantity controls included, moves no pill: the next tap lands
    // where the finger expects it.
    void selectingMovesNoPill_data()
    {
        QTest::addColumn<QSize>("size");
        // A phone's width (where pills wrap most), tall enough to show every group without scrolling.
        QTest::addRow("phone width") << QSize(480, 1800);
        QTest::addRow("wide") << QSize(1280, 1000);
    }

    void selectingMovesNoPill()
    {
        QFETCH(QSize, size);
        ScreenFixture screen(size);
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("margherita"), ServiceType::collection));
        const QMap<QString, QRectF> before = pillPlaces(screen);
        // Guards the comparison below: two empty maps would be equal, and the test would pass
        // without having looked at a single pill.
        QVERIFY(before.contains(s("addon_dips_dgarlic")));
        QVERIFY(before.contains(s("size_l")));
        // Covers pills with quantity controls, a size and a crust. The large size also changes the
        // price text on the stuffed crust from +£1.50 to +£2.50, which must not resize its pill.
        for (const char *tap : {"addon_dips_dgarlicLabel", "addon_toppings_pepperoniLabel", "size_lLabel",
                                "addon_base_stuffedLabel", "addon_dips_dbbqLabel"}) {
            QVERIFY2(screen.tap(s(tap)), tap);
            // Compared after every tap, always with the places from before the first one, so small
            // shifts cannot add up unnoticed.
            QCOMPARE(pillPlaces(screen), before);
        }
        // Shows that the taps took effect. Taps that did nothing would also leave every pill in
        // place.
        QVERIFY(selected(screen, s("addon_dips_dbbq")));
        QVERIFY(screen.isShown(s("addon_dips_dbbqPlus")));
    }

    void cancelAndBackCloseWithoutResult_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("cancel button") << s("detailsCancel");
        QTest::addRow("back arrow") << s("detailsBack");
        // An empty name stands for the Escape key, which has no item to tap.
        QTest::addRow("escape") << QString();
    }

    void cancelAndBackCloseWithoutResult()
    {
        QFETCH(QString, how);
        ScreenFixture screen;
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("margherita"), ServiceType::delivery));
        // Makes a choice first, so that there is something to throw away on closing.
        QVERIFY(screen.tap(s("addon_dips_dbbqLabel")));
        if (how.isEmpty())
            QTest::keyClick(screen.window(), Qt::Key_Escape);
        else
            QVERIFY(screen.tap(how));
        QTRY_COMPARE(pageDepth(screen), 1);
        // The handler is called on cancelling too, exactly once, and the invalid value tells it
        // that nothing was chosen.
        QCOMPARE(results.results.size(), 1);
        QVERIFY(!results.results.at(0).isValid());
        QVERIFY(screen.state().cart().isEmpty());
    }

    void missingRequiredGroupIsOutlinedAndRefused()
    {
        ScreenFixture screen;
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("classicburger"), ServiceType::delivery));
        QVERIFY(!highlighted(screen, s("group_cooking")));
        QCOMPARE(screen.find(s("group_cooking"))->property("subtitle").toString(),
                 s("Required · choose one"));

        // Cooking is required and has no default, so adding straight away must be refused while
        // the page stays open.
        QVERIFY(screen.tap(s("addToBasket")));
        QVERIFY(highlighted(screen, s("group_cooking")));
        QCOMPARE(screen.toastText(), s("Cooking is required, please select"));
        QVERIFY(screen.toastIsError());
        QVERIFY(screen.isShown(s("itemDetailsPage")));
        // The handler must not run on a refusal, since it stands for the page being closed.
        QVERIFY(results.results.isEmpty());

        // Sizes and quantity buttons leave the outline; a tap on any add-on removes it.
        QVERIFY(screen.tap(s("size_xLabel")));
        QVERIFY(highlighted(screen, s("group_cooking")));
        QVERIFY(screen.tap(s("addon_salad_lettuceLabel")));
        QVERIFY(!highlighted(screen, s("group_cooking")));

        // Fills the group that was missing, so the second press of the button goes through.
        QVERIFY(screen.tap(s("addon_cooking_wellLabel")));
        QVERIFY(screen.tap(s("addToBasket")));
        QTRY_COMPARE(pageDepth(screen), 1);
        // The refusal no longer holds once the item is added: it goes at once (its fade), not after
        // the four seconds a message stays.
        QTRY_COMPARE_WITH_TIMEOUT(screen.toastText(), QString(), 1000);
        const ItemSelection *selection = selectionIn(results.results.value(0));
        QVERIFY(selection);
        QVERIFY(selection->isOn(s("cooking"), s("well")));
        QVERIFY(!selection->isOn(s("salad"), s("lettuce")));
        QCOMPARE(selection->sizeId, std::optional<QString>(s("x")));
    }

    void refusedTapShowsTheEnginesMessage()
    {
        ScreenFixture screen;
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("classicburger"), ServiceType::delivery));
        for (const char *extra :
             {"addon_extras_csliceLabel", "addon_extras_baconLabel", "addon_extras_eggLabel"})
            QVERIFY(screen.tap(s(extra)));
        // The price with three extras, which is the most this group allows. It has to read the
        // same after the refused fourth tap.
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £10.50"));
        QVERIFY(screen.tap(s("addon_extras_pattyLabel")));
        QCOMPARE(screen.toastText(), s("Burger Extras: you can select up to 3"));
        QVERIFY(screen.toastIsError());
        QVERIFY(!selected(screen, s("addon_extras_patty")));
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £10.50"));
        // A custom group shows no quantity controls.
        QVERIFY(!screen.isShown(s("addon_extras_csliceMinus")));
    }

    void productWithOneSizeHasNoSizePanel()
    {
        ScreenFixture screen;
        screen.startDemo();
        PageResults results;
        // Wings come in one size, so there is nothing to choose and the size panel stays away,
        // while the note panel is still shown.
        QVERIFY(openDetails(screen, results, s("wings"), ServiceType::delivery));
        QVERIFY(!screen.isShown(s("sizePanel")));
        QVERIFY(screen.isShown(s("notePanel")));
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £5.50"));
        // One dip is free.
        QVERIFY(screen.tap(s("addon_wdips_dbbqLabel")));
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £5.50"));
        QVERIFY(screen.tap(s("addon_wdips_dbbqPlus")));
        // Two units with one of them free: 5.50 + 0.80 = 6.30.
        QCOMPARE(textOf(screen, s("detailsPrice")), s("Price: £6.30"));
        // Minus at 1 turns the add-on off and the controls go.
        QVERIFY(screen.tap(s("addon_wdips_dbbqMinus")));
        QVERIFY(screen.tap(s("addon_wdips_dbbqMinus")));
        QVERIFY(!selected(screen, s("addon_wdips_dbbq")));
        QVERIFY(!screen.isShown(s("addon_wdips_dbbqMinus")));
    }

    // 899 and 900 stand on either side of the breakpoint, and 480 is a phone's width.
    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addRow("899") << 899 << false;
        QTest::addRow("900") << 900 << true;
        QTest::addRow("480") << 480 << false;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        ScreenFixture screen(QSize(width, 800));
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("margherita"), ServiceType::delivery));
        // Typed before the resize further down, to see whether the text survives the change of
        // layout.
        screen.find(s("noteField"))->setProperty("text", s("kept"));
        QQuickItem *note = screen.item(s("notePanel"));
        QQuickItem *size = screen.item(s("sizePanel"));
        QQuickItem *lastGroup = screen.item(s("group_dips"));
        QVERIFY(note && size && lastGroup);
        // Scene positions are needed because the panels can sit in different parents, where their
        // own x and y could not be compared.
        const QPointF notePos = note->mapToScene(QPointF(0, 0));
        const QPointF sizePos = size->mapToScene(QPointF(0, 0));
        const QPointF groupPos = lastGroup->mapToScene(QPointF(0, 0));
        if (wide) {
            QVERIFY(screen.isShown(s("detailsStartColumn")));
            QCOMPARE(screen.item(s("detailsStartColumn"))->width(), 320.0);
            // In the wide layout the size and the note share the start column, with the note
            // below, and the add-on groups stand beside them.
            QCOMPARE(notePos.x(), sizePos.x());
            QVERIFY(notePos.y() > sizePos.y());
            // The column is 320 wide, so a distance above 300 puts the groups past it and not
            // merely indented.
            QVERIFY(groupPos.x() > notePos.x() + 300);
        } else {
            // In the narrow layout the column does not exist at all, which is stricter than being
            // hidden.
            QVERIFY(!screen.find(s("detailsStartColumn")));
            QCOMPARE(notePos.x(), groupPos.x());
            QVERIFY(notePos.y() > groupPos.y()); // the note comes last
        }

        // Across the breakpoint the note and the choices stay.
        QMetaObject::invokeMethod(screen.find(s("itemDetailsModel")), "tap", Q_ARG(int, 3), Q_ARG(int, 0));
        // Crosses to the other side of the breakpoint: 900 goes to 700, while 899 and 480 go to
        // 1200. From here on items are looked up by name again and the pointers taken above are no
        // longer used.
        screen.resize(QSize(wide ? 700 : 1200, 800));
        QCOMPARE(textOf(screen, s("noteField")), s("kept"));
        QVERIFY(selected(screen, s("addon_dips_dgarlic")));
        QCOMPARE(screen.isShown(s("detailsStartColumn")), !wide);
    }

    void rightToLeftMirrorsTheColumns()
    {
        // 1280 is above the breakpoint, so there are two columns whose order can be compared.
        ScreenFixture screen(QSize(1280, 800));
        screen.config().setLocaleCode(s("fa"));
        screen.startDemo();
        PageResults results;
        QVERIFY(openDetails(screen, results, s("margherita"), ServiceType::delivery));
        // The label is in Farsi, but the amount keeps its Latin digits and leading £. textOf() has
        // already taken out the direction marks.
        QCOMPARE(textOf(screen, s("detailsPrice")), s("قیمت: £7.50"));
        const double noteX = screen.item(s("notePanel"))->mapToScene(QPointF(0, 0)).x();
        const double groupX = screen.item(s("group_base"))->mapToScene(QPointF(0, 0)).x();
        QVERIFY(noteX > groupX); // the start column is on the right
    }
};

// Unlike the guiless tests this one needs a GUI application, because it opens windows and sends
// key events.
QTEST_MAIN(TestItemDetailsScreens)
#include "tst_item_details_screens.moc"
