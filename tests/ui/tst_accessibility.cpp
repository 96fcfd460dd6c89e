#include "l10n/strings.h"
#include "state/order_journal.h"
#include "support/fake_back_office.h"
#include "support/screen_fixture.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QQuickItem>
#include <QTest>

using testsupport::FakeBackOffice;
using testsupport::FakeReply;
using testsupport::ScreenFixture;

// What a screen reader or a UI-automation tool meets: every element a person acts on has a name and
// an action that works, and the keyboard alone reaches and works the screens.

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString roleName(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(role, 16);
}

// Roles that announce something to press, tick or pick.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
        return true;
    default:
        return false;
    }
}

// Qt Quick Controls announce every Page as a page tab; a page is a frame around controls, not one.
// (A popup's own item is a page too, but it is announced as the dialog or menu it is.)
bool isPage(QAccessibleInterface *element)
{
    QObject *object = element->object();
    return object && object->inherits("QQuickPage") && !object->inherits("QQuickPopupItem");
}

// Qt's accessible state does not always carry `disabled` for a disabled item.
bool isEnabled(QAccessibleInterface *element)
{
    auto *item = qobject_cast<QQuickItem *>(element->object());
    return !element->state().disabled && (!item || item->isEnabled());
}

// What a screen reader says for the element.
// - Qt withholds the name of a password field (so nothing of it is read out); its label reaches the
//   reader as the description, which the field takes from its placeholder.
// - Qt names a control after its text only while an assistive technology is connected
//   (QAccessible::isActive()), which the offscreen platform never reports. Where no name was set
//   explicitly, this applies the same rule Qt applies then: a button or menu item is named by its text.
QString spokenName(QAccessibleInterface *element)
{
    if (element->state().passwordEdit)
        return element->text(QAccessible::Description);
    QString name = element->text(QAccessible::Name);
    QObject *object = element->object();
    if (name.isEmpty() && object && object->inherits("QQuickAbstractButton"))
        name = object->property("text").toString();
    return name;
}

// The element's own objectName, or the nearest one above it, so a failure says where to look.
QString describe(QAccessibleInterface *element)
{
    QObject *object = element->object();
    QString place;
    bool own = true;
    for (QObject *each = object; each; own = false) {
        place = each->objectName();
        if (!place.isEmpty())
            break;
        auto *item = qobject_cast<QQuickItem *>(each);
        each = item && item->parentItem() ? item->parentItem() : each->parent();
    }
    const QString type = object ? QString::fromLatin1(object->metaObject()->className()) : s("?");
    QString text = QStringLiteral("%1 %2 \"%3\"").arg(roleName(element->role()), type, spokenName(element));
    if (!place.isEmpty())
        text += own ? QStringLiteral(" [%1]").arg(place) : QStringLiteral(" inside [%1]").arg(place);
    return text;
}

// A screen reader connecting: Qt Quick builds the accessible side (roles, states) of the controls
// that exist when it is told. The offscreen platform has no assistive technology to tell it, so the
// tests tell it after each screen is built, as a reader that connects then would.
void announceReader()
{
    QAccessible::setActive(true);
}

// The accessibility tree below the window in the order a screen reader reads it, without the parts
// that are hidden (those are checked on the screens and sizes that show them).
void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &into, int depth = 0)
{
    if (!node || !node->isValid() || depth > 200 || node->state().invisible)
        return;
    into.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), into, depth + 1);
}

QList<QAccessibleInterface *> treeOf(QWindow *window)
{
    announceReader();
    QList<QAccessibleInterface *> elements;
    collect(QAccessible::queryAccessibleInterface(window), elements);
    return elements;
}

QStringList actionsOf(QAccessibleInterface *element)
{
    QAccessibleActionInterface *actions = element->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// QObject::isSignalConnected is protected; a member pointer taken through a subclass reads it for
// any object.
struct ConnectionProbe : QObject
{
    static bool isConnected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&ConnectionProbe::isSignalConnected))(signal);
    }
};

// Qt Quick Controls 6.4 list a press action on every button but do nothing when it is performed
// (there is no accessiblePressAction to call); it works only where Accessible.onPressAction handles
// it. This asks what Qt asks before it runs a press: whether that handler exists.
bool pressIsHandled(QAccessibleInterface *element)
{
    QObject *object = element->object();
    if (!object)
        return false;
    const QList<QObject *> children = object->children();
    for (QObject *child : children) {
        if (!child->inherits("QQuickAccessibleAttached"))
            continue;
        const QMetaObject *meta = child->metaObject();
        return ConnectionProbe::isConnected(child, meta->method(meta->indexOfSignal("pressAction()")));
    }
    return false;
}

// Reached with the Tab key. (The accessible state's `focusable` is not this: Qt sets it by role, for
// static text and scroll bars too.)
// A popup's own item is not one: Tab circles inside it, among its content.
bool isTabStop(QAccessibleInterface *element)
{
    auto *item = qobject_cast<QQuickItem *>(element->object());
    return item && item->activeFocusOnTab() && !item->inherits("QQuickPopupItem");
}

// One line per element that a person cannot find by name or cannot work.
QStringList faultsOf(QWindow *window)
{
    const QString press = QAccessibleActionInterface::pressAction();
    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    QStringList faults;
    for (QAccessibleInterface *element : treeOf(window)) {
        const QAccessible::Role role = element->role();
        const QAccessible::State state = element->state();
        const QStringList actions = actionsOf(element);
        const bool page = isPage(element);
        const bool control = isControl(role) && !page;
        const bool textField = role == QAccessible::EditableText && !state.readOnly;
        const bool row = role == QAccessible::ListItem;
        const bool pressable = actions.contains(press);
        const bool tabStop = isTabStop(element);
        if (!page && !control && !textField && !row && !tabStop && !pressable)
            continue;

        QStringList missing;
        if (spokenName(element).trimmed().isEmpty())
            missing << s("has no name");
        if (textField) {
            if (!actions.contains(setFocus))
                missing << s("cannot be focused through its actions");
            if (!tabStop)
                missing << s("is not reached with Tab");
        } else if (control) {
            // A disabled control may do nothing; an enabled one must work.
            const bool enabled = isEnabled(element);
            if (enabled && !(pressable && pressIsHandled(element)))
                missing << s("has no working press action");
            if (!tabStop && enabled && role != QAccessible::MenuItem)
                missing << s("is not reached with Tab");
        } else if (row) {
            // A row either works (reached with Tab and pressed) or is only read.
            if (tabStop && !(pressable && pressIsHandled(element)))
                missing << s("is reached with Tab but has no working press action");
            if (pressable && !tabStop)
                missing << s("has a press action but is not reached with Tab");
        } else if (tabStop && !page && !actions.contains(setFocus)) {
            missing << s("is reached with Tab but has no action");
        }
        if (pressable && !control && !row)
            missing << s("can be pressed but is announced as %1").arg(roleName(role));
        if (!missing.isEmpty())
            faults << describe(element) + QStringLiteral(": ") + missing.join(QStringLiteral(", "));
    }
    return faults;
}

// The first shown element with this role and name, as a screen reader user would find it.
QAccessibleInterface *findElement(QWindow *window, QAccessible::Role role, const QString &name)
{
    for (QAccessibleInterface *element : treeOf(window)) {
        if (element->role() == role && spokenName(element) == name)
            return element;
    }
    return nullptr;
}

bool hasElementNamed(QWindow *window, const QString &name)
{
    for (QAccessibleInterface *element : treeOf(window)) {
        if (spokenName(element) == name)
            return true;
    }
    return false;
}

void typeText(QQuickWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

QString focusedName(QQuickWindow *window)
{
    QQuickItem *item = window->activeFocusItem();
    return item ? item->objectName() : QString();
}

bool isOpen(ScreenFixture &screen, const char *popup)
{
    QObject *object = screen.find(s(popup));
    return object && object->property("opened").toBool();
}

bool isGone(ScreenFixture &screen, const char *popup)
{
    QObject *object = screen.find(s(popup));
    return !object || !object->property("visible").toBool();
}

// The popup menu declared inside an item (menus carry no objectName of their own here).
QObject *menuInside(QQuickItem *item)
{
    const QList<QObject *> children = item->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->inherits("QQuickMenu"))
            return child;
    }
    return nullptr;
}

Product productById(AppState &state, const char *id)
{
    for (const Product &product : state.catalog().products) {
        if (product.id == QLatin1String(id))
            return product;
    }
    qFatal("no product %s", id);
}

// A demo session with a basket holding a line with a size and add-on changes, a table and a
// customer, so every part of the basket shows.
void fillBasket(ScreenFixture &screen)
{
    screen.startDemo();
    Cart &cart = screen.state().cart();
    ItemSelection pizza(productById(screen.state(), "margherita"));
    pizza.sizeId = s("l");
    cart.add(pizza);
    cart.add(ItemSelection(productById(screen.state(), "chips")));
    cart.selectTable(s("T3"));
    cart.setCustomer(s("Ana"), s("07700 900123"), QString());
}

QObject *salesPage(ScreenFixture &screen)
{
    return screen.find(s("salesPage"));
}

// Leaves orders in the demo's journal as an earlier run would have: L-1 waiting to be sent, L-2
// perhaps on the server, and with `paid` L-3, a card payment without its order.
void seedJournal(ScreenFixture &screen, bool paid)
{
    OrderJournal journal;
    journal.open(screen.state().journalFolder(), OrderJournal::demoFileName());
    OrderDraft draft;
    OrderDraftLine line;
    line.name = s("Margherita");
    line.qty = 1;
    line.unitPrice = 9.5;
    draft.lines = {line};
    draft.total = 9.5;
    const JournalPayment unpaid{s("Unpaid"), false};
    journal.add(EntryState::queued, draft, nlohmann::ordered_json(), nlohmann::ordered_json(), unpaid);
    if (const auto id = journal.add(EntryState::queued, draft, nlohmann::ordered_json(), nlohmann::ordered_json(), unpaid))
        journal.setState(*id, EntryState::uncertain, s("Connection closed"));
    if (paid) {
        draft.paid = true;
        journal.add(EntryState::approved, draft, nlohmann::ordered_json(), nlohmann::ordered_json(),
                    JournalPayment{s("Card"), true, 9.5, std::nullopt});
    }
    journal.close();
}

// Opens one of the screens, panels or dialogs by the route the terminal itself takes, and waits
// until it is there. False when it did not appear.
bool open(ScreenFixture &screen, const QString &what)
{
    if (what.startsWith(QLatin1String("queue")) || what == QLatin1String("paid prompt")) {
        seedJournal(screen, what == QLatin1String("paid prompt"));
        screen.startDemo();
        if (what == QLatin1String("paid prompt"))
            return QTest::qWaitFor([&] { return isOpen(screen, "paidPrompt"); });
        if (what == QLatin1String("queue sign-out question")) {
            QMetaObject::invokeMethod(screen.find(s("homeShell")), "requestSignOut");
            return QTest::qWaitFor([&] { return isOpen(screen, "signOutQuestion"); });
        }
        QMetaObject::invokeMethod(screen.find(s("homeShell")), "openQueue");
        if (!QTest::qWaitFor([&] { return screen.isAtRest(s("queuePage")); }))
            return false;
        if (what == QLatin1String("queue"))
            return true;
        if (what == QLatin1String("queue discard question")) {
            QMetaObject::invokeMethod(screen.find(s("queuePage")), "askDiscard", Q_ARG(QVariant, 2));
            return QTest::qWaitFor([&] { return isOpen(screen, "discardQuestion"); });
        }
        QMetaObject::invokeMethod(screen.find(s("queuePage")), "chooseServerOrder", Q_ARG(QVariant, 2));
        return QTest::qWaitFor([&] { return screen.isAtRest(s("serverOrderChooser")); });
    }

    if (what == QLatin1String("sign-in"))
        return QTest::qWaitFor([&] { return screen.isShown(s("loginPage")); });
    if (what == QLatin1String("language menu")) {
        // The menu is made by the first tap on its button.
        if (!screen.tap(s("languageButton")))
            return false;
        QObject *menu = menuInside(screen.item(s("languageButton")));
        return menu && QTest::qWaitFor([&] { return menu->property("opened").toBool(); });
    }
    if (what == QLatin1String("server dialog")) {
        QMetaObject::invokeMethod(screen.find(s("loginPage")), "openServerDialog");
        return QTest::qWaitFor([&] { return isOpen(screen, "serverDialog"); });
    }

    if (what == QLatin1String("orders") || what == QLatin1String("order viewer") || what == QLatin1String("tables")) {
        screen.startDemo();
        const bool tables = what == QLatin1String("tables");
        screen.find(s("shellTab"))->setProperty("index", tables ? 2 : 1);
        const QString page = tables ? s("tablesPage") : s("ordersPage");
        if (!QTest::qWaitFor([&] { return screen.isShown(page); }))
            return false;
        if (what != QLatin1String("order viewer"))
            return true;
        QMetaObject::invokeMethod(screen.find(page), "openOrder", Q_ARG(QVariant, 0));
        return QTest::qWaitFor([&] { return screen.isAtRest(s("orderViewer")); });
    }

    if (what == QLatin1String("management") || what == QLatin1String("module page")
        || what == QLatin1String("record editor")) {
        screen.startDemo();
        if (!screen.tap(s("tab3")) || !QTest::qWaitFor([&] { return screen.isShown(s("managementPage")); }))
            return false;
        if (what == QLatin1String("management"))
            return true;
        if (!screen.tap(s("tile_kds")) || !QTest::qWaitFor([&] { return screen.isAtRest(s("modulePage")); }))
            return false;
        if (what == QLatin1String("module page"))
            return true;
        return screen.tap(s("moduleRowButton0")) && QTest::qWaitFor([&] { return screen.isAtRest(s("recordEditor")); });
    }

    fillBasket(screen);
    if (what == QLatin1String("session renewal dialog")) {
        QObject *dialog = screen.find(s("sessionRenewalDialog"));
        QMetaObject::invokeMethod(dialog, "ask");
        return QTest::qWaitFor([&] { return dialog->property("opened").toBool(); });
    }
    if (what == QLatin1String("sales"))
        return QTest::qWaitFor([&] { return screen.isShown(s("salesMenu")) && screen.isShown(s("productGridView")); });
    if (what == QLatin1String("operator menu")) {
        QObject *menu = screen.find(s("operatorMenu"));
        QMetaObject::invokeMethod(menu, "open");
        return QTest::qWaitFor([&] { return menu->property("opened").toBool(); });
    }
    if (what == QLatin1String("basket sheet")) {
        QMetaObject::invokeMethod(salesPage(screen), "openBasket");
        return QTest::qWaitFor([&] {
            return screen.find(s("basketSheet"))->property("opened").toBool() && screen.isShown(s("sheetBasketPanel"));
        });
    }
    if (what == QLatin1String("customer editor")) {
        QMetaObject::invokeMethod(salesPage(screen), "editCustomer");
        return QTest::qWaitFor([&] { return screen.isShown(s("customerEditor")); });
    }
    if (what == QLatin1String("amount dialog")) {
        QMetaObject::invokeMethod(salesPage(screen), "askAmount", Q_ARG(QVariant, 1));
        return QTest::qWaitFor([&] { return isOpen(screen, "amountDialog"); });
    }
    if (what == QLatin1String("note dialog")) {
        QMetaObject::invokeMethod(salesPage(screen), "editNote");
        return QTest::qWaitFor([&] { return isOpen(screen, "noteDialog"); });
    }
    if (what == QLatin1String("item details")) {
        QMetaObject::invokeMethod(salesPage(screen), "openDetails", Q_ARG(QVariant, s("margherita")),
                                  Q_ARG(QVariant, 0));
        return QTest::qWaitFor([&] { return screen.isShown(s("itemDetailsPage")) && !screen.isShown(s("salesPage")); });
    }

    QMetaObject::invokeMethod(salesPage(screen), "openCheckout");
    if (!QTest::qWaitFor([&] { return screen.isShown(s("checkoutPage")) && !screen.isShown(s("salesPage")); }))
        return false;
    if (what == QLatin1String("checkout"))
        return true;
    QObject *dialog = screen.find(what == QLatin1String("shares dialog")         ? s("sharesDialog")
                                  : what == QLatin1String("manual card dialog")  ? s("manualCardDialog")
                                  : what == QLatin1String("split by item dialog") ? s("itemSplitDialog")
                                                                                  : s("leaveDialog"));
    if (what == QLatin1String("shares dialog") || what == QLatin1String("split by item dialog"))
        QMetaObject::invokeMethod(dialog, "ask");
    else if (what == QLatin1String("manual card dialog"))
        QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, s("Was the card payment of £24.00 approved?")));
    else
        QMetaObject::invokeMethod(dialog, "open");
    return QTest::qWaitFor([&] { return dialog->property("opened").toBool(); });
}

const QSize wide(1280, 800);
const QSize narrow(480, 860);

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasANameAndAnAction_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("size");
        // A name the walk must meet on that screen, so a walk that never reaches it cannot pass.
        QTest::addColumn<QString>("landmark");
        QTest::addRow("sign-in") << "sign-in" << wide << "Explore demo";
        QTest::addRow("sign-in, narrow") << "sign-in" << narrow << "Sign in";
        QTest::addRow("language menu") << "language menu" << wide << "English";
        QTest::addRow("server dialog") << "server dialog" << wide << "Test connection";
        QTest::addRow("sales, wide") << "sales" << wide << "Order and Pay";
        QTest::addRow("sales, narrow") << "sales" << narrow << "Takeaway";
        QTest::addRow("operator menu") << "operator menu" << wide << "Sign out";
        QTest::addRow("basket sheet") << "basket sheet" << narrow << "Clear Basket";
        QTest::addRow("customer editor") << "customer editor" << wide << "Address";
        QTest::addRow("amount dialog") << "amount dialog" << wide << "Remove";
        QTest::addRow("note dialog") << "note dialog" << wide << "Add Note";
        QTest::addRow("item details, wide") << "item details" << wide << "Add to Basket";
        QTest::addRow("item details, narrow") << "item details" << narrow << "Decrease quantity";
        QTest::addRow("checkout, wide") << "checkout" << wide << "Exact";
        QTest::addRow("checkout, narrow") << "checkout" << narrow << "Pay by link";
        QTest::addRow("shares dialog") << "shares dialog" << wide << "Divide / N";
        QTest::addRow("split by item dialog, wide") << "split by item dialog" << wide << "Add guest";
        QTest::addRow("split by item dialog, narrow") << "split by item dialog" << narrow << "Remove guest";
        QTest::addRow("manual card dialog") << "manual card dialog" << wide << "Yes, paid";
        QTest::addRow("leave dialog") << "leave dialog" << wide << "Stay";
        QTest::addRow("queue, wide") << "queue" << wide << "It is there";
        QTest::addRow("queue, narrow") << "queue" << narrow << "Send again";
        QTest::addRow("server order chooser") << "queue chooser" << wide << "Link";
        QTest::addRow("discard question") << "queue discard question" << wide << "Keep";
        QTest::addRow("sign-out question") << "queue sign-out question" << wide << "Sign out";
        QTest::addRow("paid prompt") << "paid prompt" << wide << "Open the queue";
        QTest::addRow("orders, wide") << "orders" << wide << "Open only";
        QTest::addRow("orders, narrow") << "orders" << narrow << "#1042  \u00B7  Eleanor Whitcombe";
        QTest::addRow("order viewer") << "order viewer" << wide << "Food is ready";
        QTest::addRow("tables") << "tables" << wide << "T4";
        QTest::addRow("management, wide") << "management" << wide << "GENERAL";
        QTest::addRow("management, narrow") << "management" << narrow << "KDS Screens";
        QTest::addRow("module page, wide") << "module page" << wide << "Add New";
        QTest::addRow("module page, narrow") << "module page" << narrow << "Search";
        QTest::addRow("record editor") << "record editor" << wide << "Order font size";
        QTest::addRow("session renewal dialog") << "session renewal dialog" << narrow << "Password";
    }

    void everyControlHasANameAndAnAction()
    {
        QFETCH(QString, what);
        QFETCH(QSize, size);
        QFETCH(QString, landmark);
        ScreenFixture screen(size);
        QVERIFY2(open(screen, what), qPrintable(what + s(" did not open")));
        QTRY_VERIFY2(hasElementNamed(screen.window(), landmark),
                     qPrintable(s("the walk never met \"") + landmark + s("\"")));
        const QStringList faults = faultsOf(screen.window());
        QVERIFY2(faults.isEmpty(), qPrintable(s("\n") + faults.join(QLatin1Char('\n'))));
    }

    // Names come from what the screen shows, in the language it shows.
    void namesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        for (const char *locale : {"en", "fa"}) {
            const QList<QPair<const char *, const char *>> elements{
                {"languageButton", "Language"},
                {"organisationField", "Organisation"},
                {"userNameField", "Username or email"},
                {"passwordField", "Password"},
                {"signInButton", "Sign in"},
                {"demoButton", "Explore demo"},
            };
            for (const auto &[element, text] : elements)
                QTest::addRow("%s, %s", locale, element) << s(locale) << s(element) << s(text);
        }
    }

    void namesFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, element);
        QFETCH(QString, text);
        ScreenFixture screen;
        screen.config().setLocaleCode(locale);
        const QString expected = Strings::t(text);
        if (locale != QLatin1String("en"))
            QVERIFY2(expected != text, "the text has no translation");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(screen.find(element));
        QVERIFY(accessible);
        announceReader();
        QTRY_COMPARE(spokenName(accessible), expected);
    }

    void exploreDemoWorksThroughItsAction()
    {
        ScreenFixture screen;
        QAccessibleInterface *demo = findElement(screen.window(), QAccessible::PushButton, s("Explore demo"));
        QVERIFY(demo);
        QVERIFY(demo->actionInterface());
        demo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(screen.state().data().isDemo());
        QTRY_VERIFY(screen.isShown(s("homeShell")));
    }

    // Tabs, tiles, a basket line's button, a service segment, a tool button, a side panel and a menu
    // item, worked only through their accessible actions, as a screen reader works them.
    void pressActionsDoWhatATapDoes()
    {
        ScreenFixture screen(wide);
        screen.startDemo();
        const QString press = QAccessibleActionInterface::pressAction();
        const auto pressNamed = [&](QAccessible::Role role, const char *name) {
            QAccessibleInterface *element = nullptr;
            if (!QTest::qWaitFor([&] { return (element = findElement(screen.window(), role, s(name))); }))
                return false;
            element->actionInterface()->doAction(press);
            return true;
        };

        QObject *tabs = screen.find(s("shellTab"));
        QVERIFY(pressNamed(QAccessible::PushButton, "TABLES"));
        QTRY_COMPARE(tabs->property("index").toInt(), 2);
        QVERIFY(pressNamed(QAccessible::PushButton, "MENU"));
        QTRY_COMPARE(tabs->property("index").toInt(), 0);

        QVERIFY(pressNamed(QAccessible::PushButton, "Sides"));
        QVERIFY(pressNamed(QAccessible::PushButton, "Chips"));
        QTRY_COMPARE(screen.state().cart().itemCount(), 1);
        QVERIFY(pressNamed(QAccessible::PushButton, "Increase quantity"));
        QTRY_COMPARE(screen.state().cart().itemCount(), 2);
        QVERIFY(pressNamed(QAccessible::PushButton, "Collection"));
        QTRY_COMPARE(screen.state().cart().service(), ServiceType::collection);
        QTRY_VERIFY(findElement(screen.window(), QAccessible::PushButton, s("Collection"))->state().checked);

        QVERIFY(pressNamed(QAccessible::PushButton, "Customer"));
        QTRY_VERIFY(screen.isShown(s("customerEditor")));
        QVERIFY(pressNamed(QAccessible::PushButton, "Close"));
        QTRY_VERIFY(!screen.find(s("customerEditor")));

        QVERIFY(pressNamed(QAccessible::PushButton, "Demo Manager"));
        QVERIFY(pressNamed(QAccessible::MenuItem, "Sign out"));
        // The basket would be emptied: confirmed in the question's own button.
        QTRY_VERIFY(screen.isOpened(s("signOutQuestion")));
        QVERIFY(pressNamed(QAccessible::PushButton, "Sign out"));
        QTRY_VERIFY(!screen.state().data().signedIn());
        QTRY_VERIFY(screen.isShown(s("loginPage")));
    }

    void signInFieldsFollowInTabOrder()
    {
        ScreenFixture screen;
        QQuickWindow *window = screen.window();
        const QStringList order{s("languageButton"), s("organisationField"), s("userNameField"),
                                s("passwordField"),  s("signInButton"),      s("demoButton"),
                                s("serverLine")};
        // The keyboard starts in the first field to fill (the organisation is remembered); Tab goes
        // round from there, Backtab back.
        const qsizetype start = order.indexOf(s("userNameField"));
        QTRY_COMPARE(focusedName(window), order.at(start));
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(focusedName(window), order.at((start + i) % order.size()));
        }
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Backtab);
            QCOMPARE(focusedName(window), order.at((start - i + order.size()) % order.size()));
        }
    }

    // Enter moves on through the fields and, in the last one, signs in.
    void enterWalksTheFieldsThenSignsIn()
    {
        FakeBackOffice server;
        server.on("POST", s("api/services/app/Account/IsTenantAvailable"), FakeReply::silence());
        ScreenFixture screen;
        screen.config().setApiBaseUrl(server.baseUrl());
        QQuickWindow *window = screen.window();
        screen.item(s("organisationField"))->forceActiveFocus(Qt::TabFocusReason);
        typeText(window, "harbour");
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(focusedName(window), s("userNameField"));
        typeText(window, "sam");
        QTest::keyClick(window, Qt::Key_Enter);
        QCOMPARE(focusedName(window), s("passwordField"));
        typeText(window, "pw");
        QCOMPARE(server.heldCount(), 0);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(server.heldCount(), 1);
        QVERIFY(screen.isShown(s("loginSpinner")));
        server.release(0, FakeReply::envelope(nlohmann::ordered_json{{"state", 2}}));
        QTRY_VERIFY(screen.isShown(s("signInButton")));
    }

    void serverDialogTakesTheKeyboard()
    {
        ScreenFixture screen;
        QQuickWindow *window = screen.window();
        QVERIFY(open(screen, s("server dialog")));
        QTRY_COMPARE(focusedName(window), s("serverAddressField"));
        const QStringList order{s("serverAddressField"), s("serverReset"), s("serverTest"), s("serverSave")};
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(focusedName(window), order.at(i % order.size()));
        }
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(isGone(screen, "serverDialog"));
    }

    void checkoutFollowsTheScreenInTabOrder()
    {
        ScreenFixture screen(wide);
        QVERIFY(open(screen, s("checkout")));
        QQuickWindow *window = screen.window();
        // Header first, then the methods, then the amount keys, top to bottom; the page takes the
        // keyboard when it opens, so the first Tab lands on its first control.
        const QStringList order{s("checkoutBack"), s("payButton"),   s("methodCash"), s("methodCard"),
                                s("methodLink"),   s("cash5"),       s("cash10"),     s("cash15"),
                                s("cash20"),       s("cash50"),      s("exactKey"),   s("divide2Key"),
                                s("divideNKey"),   s("splitByItemKey"), s("clearKey")};
        QTRY_COMPARE(focusedName(window), s("checkoutPage"));
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(focusedName(window), order.first());
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(focusedName(window), order.at(i % order.size()));
        }
    }

    void escapeCloses_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("closed");
        QTest::addRow("server dialog") << "server dialog" << "serverDialog";
        QTest::addRow("language menu") << "language menu" << "";
        QTest::addRow("basket sheet") << "basket sheet" << "sheetBasketPanel";
        QTest::addRow("customer editor") << "customer editor" << "customerEditor";
        QTest::addRow("amount dialog") << "amount dialog" << "amountDialog";
        QTest::addRow("note dialog") << "note dialog" << "noteDialog";
        QTest::addRow("item details") << "item details" << "itemDetailsPage";
        QTest::addRow("checkout") << "checkout" << "checkoutPage";
        QTest::addRow("shares dialog") << "shares dialog" << "sharesDialog";
        QTest::addRow("split by item dialog") << "split by item dialog" << "itemSplitDialog";
    }

    void escapeCloses()
    {
        QFETCH(QString, what);
        QFETCH(QString, closed);
        ScreenFixture screen(what == QLatin1String("basket sheet") ? narrow : wide);
        QVERIFY(open(screen, what));
        QTest::keyClick(screen.window(), Qt::Key_Escape);
        if (closed.isEmpty()) {
            QObject *menu = menuInside(screen.item(s("languageButton")));
            QTRY_VERIFY(!menu->property("visible").toBool());
        } else {
            QTRY_VERIFY(!screen.isShown(closed) && isGone(screen, qPrintable(closed)));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
