/*
 * Table-driven checks of the plain functions that word the settings page: server, organisation and
 * agent lines, device chips, the test ticket and the brand lines. Each slot ending in _data fills
 * a table, and Qt Test then runs the slot of the same name once per row, which fetches the columns
 * by name and compares. The current language is shared by the whole process, so a case that needs
 * another one holds a guard that puts English back for the cases after it.
 */
#include "l10n/strings.h"
#include "ui/settings/settings_logic.h"

#include <QTest>

using Json = nlohmann::ordered_json;

// Lets Json be a column type: addColumn and QFETCH carry values through Qt's meta-type system. It
// has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(Json)

namespace {

// The literals below hold characters such as "·", "—" and Farsi letters as UTF-8, so they are
// decoded as that and not as Latin-1.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The language of a case, for the cases that look at translated lines.
struct InLocale
{
    explicit InLocale(const QString &code) { Strings::setCurrentLocale(code); }
    // Runs also when a failed QCOMPARE returns early from the slot. It sets "en", not the language
    // found before, so guards are not meant to be nested.
    ~InLocale() { Strings::setCurrentLocale(QStringLiteral("en")); }
};

} // namespace

class TestSettingsLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverSubtitle_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("subtitle");
        QTest::addRow("build default only")
            << "en" << false << s("Build default: https://api.olvento.example");
        QTest::addRow("an address stored on this device")
            << "en" << true << s("Build default: https://api.olvento.example  ·  overridden on this device");
        QTest::addRow("Farsi: both parts translated, the address as it is")
            << "fa" << true << s("پیش\u200Cفرض برنامه: https://api.olvento.example  ·  در این دستگاه تغییر داده شده");
    }

    void serverSubtitle()
    {
        QFETCH(QString, locale);
        QFETCH(bool, stored);
        QFETCH(QString, subtitle);
        // A named variable, so that the language lasts until the comparison is done; a temporary
        // would end on this line.
        InLocale language(locale);
        // The leading :: picks the free function; without it the name would mean this slot.
        QCOMPARE(::serverSubtitle(QStringLiteral("https://api.olvento.example"), stored), subtitle);
    }

    // The demo row has an operator name too and still expects "Demo mode": the flag wins over the
    // name. A missing organisation shows as a dash, a missing operator as an empty line.
    void organisation_data()
    {
        QTest::addColumn<QString>("tenancy");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addRow("signed in") << "harbour" << false << "Ada Byron" << s("Organisation: harbour") << "Ada Byron";
        QTest::addRow("empty organisation name") << "" << false << "Ada Byron" << s("Organisation: —") << "Ada Byron";
        QTest::addRow("demo mode instead of the operator")
            << "olvento-demo" << true << "Demo Manager" << s("Organisation: olvento-demo") << "Demo mode";
        QTest::addRow("operator unknown") << "harbour" << false << "" << s("Organisation: harbour") << "";
    }

    void organisation()
    {
        QFETCH(QString, tenancy);
        QFETCH(bool, demo);
        QFETCH(QString, operatorName);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QCOMPARE(organisationTitle(tenancy), title);
        QCOMPARE(organisationSubtitle(demo, operatorName), subtitle);
    }

    // The product name in the panel title stays as it is; "Local agent" is translated.
    void agentPanelTitle()
    {
        // Compared before the guard exists, so in English.
        QCOMPARE(::agentPanelTitle(), s("Local agent (WinHaldorAgent)"));
        InLocale arabic(QStringLiteral("ar"));
        QCOMPARE(::agentPanelTitle(), Strings::t(QStringLiteral("Local agent")) + s(" (WinHaldorAgent)"));
        // Without this check a translation equal to the English text would pass the comparison
        // above.
        QVERIFY(::agentPanelTitle() != s("Local agent (WinHaldorAgent)"));
    }

    // The errorLine column is what remains of the error "closed" in each state: it is kept in all
    // of them except connected, where the line is empty.
    void agentState_data()
    {
        QTest::addColumn<AgentState>("state");
        QTest::addColumn<bool>("canPrint");
        QTest::addColumn<QString>("errorLine");
        // An empty address switches the link off: "Test print" is then disabled.
        QTest::addRow("disabled") << AgentState::disabled << false << "closed";
        QTest::addRow("connecting") << AgentState::connecting << false << "closed";
        QTest::addRow("connected: an old failure is not shown") << AgentState::connected << true << "";
        QTest::addRow("disconnected") << AgentState::disconnected << false << "closed";
    }

    void agentState()
    {
        QFETCH(AgentState, state);
        QFETCH(bool, canPrint);
        QFETCH(QString, errorLine);
        QCOMPARE(canTestPrint(state), canPrint);
        QCOMPARE(agentErrorLine(state, QStringLiteral("closed")), errorLine);
        // With no error text the line is empty, whatever the state; the four rows check this for
        // each one.
        QCOMPARE(agentErrorLine(state, QString()), QString());
    }

    // The chip takes the name, then the code, then "POS". Null and empty names count as missing,
    // so {"name": "", "code": "T1"} gives "T1".
    void deviceChip_data()
    {
        QTest::addColumn<Json>("device");
        QTest::addColumn<QString>("text");
        QTest::addRow("name") << Json{{"name", "Front till"}, {"code", "T1"}} << "Front till";
        QTest::addRow("code without a name") << Json{{"code", "T1"}} << "T1";
        QTest::addRow("null name") << Json{{"name", nullptr}, {"code", "T1"}} << "T1";
        QTest::addRow("empty name: no blank chip") << Json{{"name", ""}, {"code", "T1"}} << "T1";
        QTest::addRow("neither") << Json{{"id", 4}} << "POS";
        QTest::addRow("both null") << Json{{"name", nullptr}, {"code", nullptr}} << "POS";
        // The code need not be a JSON string: the number 7 must give "7" and not a type error.
        QTest::addRow("a number as code: its text form") << Json{{"code", 7}} << "7";
    }

    void deviceChip()
    {
        QFETCH(Json, device);
        QFETCH(QString, text);
        QCOMPARE(deviceChipText(device), text);
    }

    // What the agent prints for "Test print": this record, as the kitchen ticket.
    void testPrintTicket()
    {
        // Compares the whole dump, so the order of the keys and the compact form without spaces
        // count as well as the values.
        QCOMPARE(::testPrintTicket().dump(),
                 std::string("{\"orderNumber\":\"TEST\",\"lines\":[{\"qty\":1,\"name\":\"Test print\",\"total\":0}]}"));
        QCOMPARE(QString::fromLatin1(testPrintReport), s("KitchenTicket"));
    }

    // Contacts are joined in the order application id, website, support address, with a dot
    // between those that are not empty.
    void brandLines_data()
    {
        QTest::addColumn<Brand>("brand");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("contacts");
        Brand full;
        full.id = QStringLiteral("olvento");
        full.displayName = QStringLiteral("Olvento POS");
        full.applicationId = QStringLiteral("com.olvento.pos");
        full.websiteUrl = QStringLiteral("https://olvento.example");
        full.supportEmail = QStringLiteral("support@olvento.example");
        QTest::addRow("all three contacts")
            << full << s("Olvento POS  (olvento)")
            << s("com.olvento.pos  ·  https://olvento.example  ·  support@olvento.example");
        // A copy with only the website cleared, the middle entry, where a leftover separator would
        // show as two in a row.
        Brand sparse = full;
        sparse.websiteUrl.clear();
        QTest::addRow("an empty contact leaves no separator behind")
            << sparse << s("Olvento POS  (olvento)") << s("com.olvento.pos  ·  support@olvento.example");
        // The id is shown in brackets even when it equals the display name. With no contacts the
        // line is empty; QString compares null and empty as equal.
        Brand bare;
        bare.id = QStringLiteral("x");
        bare.displayName = QStringLiteral("x");
        QTest::addRow("none") << bare << s("x  (x)") << QString();
    }

    void brandLines()
    {
        QFETCH(Brand, brand);
        QFETCH(QString, title);
        QFETCH(QString, contacts);
        QCOMPARE(brandTitle(brand), title);
        QCOMPARE(brandContacts(brand), contacts);
    }
};

// Only a QCoreApplication is created: the functions tested here work on values, so the test runs
// without a display.
QTEST_GUILESS_MAIN(TestSettingsLogic)
#include "tst_settings_logic.moc"
