/*
 * Checks the Farsi and Arabic translation tables and the lookup built on them. One group of tests
 * reads the tables directly and compares their keys, spelling, placeholders and names with fixed
 * expectations. The other sets the current locale and asks Strings::t() and Tr for texts. That
 * locale is shared by the whole program, so a test sets it before each lookup and cleanup() puts
 * it back to English. Most tests come in pairs, where the _data function supplies rows and its
 * partner runs once for each row.
 */
#include "l10n/strings.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

using Rows = QList<QPair<QString, QString>>;

// The original screen texts, in table order. Both tables start with exactly these; texts added
// later follow them.
const QStringList &expectedKeys()
{
    // Order matters, because tableKeys() compares this list with the first rows of each table
    // position by position. Adding or removing an entry also means changing the count in
    // expectedKeysAreDistinct(). Near twins such as "free" and "Free" are separate keys.
    static const QStringList keys{
        QStringLiteral("Menu"),
        QStringLiteral("Orders"),
        QStringLiteral("Tables"),
        QStringLiteral("Management"),
        QStringLiteral("Sign in"),
        QStringLiteral("Sign out"),
        QStringLiteral("Organisation"),
        QStringLiteral("Username or email"),
        QStringLiteral("Password"),
        QStringLiteral("Explore demo"),
        QStringLiteral("Server"),
        QStringLiteral("Server address"),
        QStringLiteral("Reset to default"),
        QStringLiteral("Save"),
        QStringLiteral("Cancel"),
        QStringLiteral("Close"),
        QStringLiteral("Delivery"),
        QStringLiteral("Collection"),
        QStringLiteral("Dine-in"),
        QStringLiteral("Takeaway"),
        QStringLiteral("Basket"),
        QStringLiteral("Customer"),
        QStringLiteral("Items"),
        QStringLiteral("Extra"),
        QStringLiteral("Discount"),
        QStringLiteral("Tips"),
        QStringLiteral("Add Note"),
        QStringLiteral("Clear Basket"),
        QStringLiteral("Order"),
        QStringLiteral("Order and Pay"),
        QStringLiteral("Total"),
        QStringLiteral("Subtotal"),
        QStringLiteral("Add to Basket"),
        QStringLiteral("Price"),
        QStringLiteral("Size"),
        QStringLiteral("Note"),
        QStringLiteral("Your note..."),
        QStringLiteral("Required"),
        QStringLiteral("choose one"),
        QStringLiteral("qty allowed"),
        QStringLiteral("free"),
        QStringLiteral("is required, please select"),
        QStringLiteral("Checkout"),
        QStringLiteral("Payment Method"),
        QStringLiteral("Cash"),
        QStringLiteral("Card"),
        QStringLiteral("Pay by link"),
        QStringLiteral("Payment Amount"),
        QStringLiteral("Exact"),
        QStringLiteral("Divide / 2"),
        QStringLiteral("Divide / N"),
        QStringLiteral("Change"),
        QStringLiteral("Pay"),
        QStringLiteral("Order placed"),
        QStringLiteral("Accept"),
        QStringLiteral("Decline"),
        QStringLiteral("Food is ready"),
        QStringLiteral("Complete"),
        QStringLiteral("Refresh"),
        QStringLiteral("Search"),
        QStringLiteral("Settings"),
        QStringLiteral("Language"),
        QStringLiteral("Local agent"),
        QStringLiteral("Connected"),
        QStringLiteral("Disconnected"),
        QStringLiteral("Connecting"),
        QStringLiteral("Disabled"),
        QStringLiteral("Test print"),
        QStringLiteral("Demo mode"),
        QStringLiteral("General"),
        QStringLiteral("Products"),
        QStringLiteral("Organization"),
        QStringLiteral("Attributes"),
        QStringLiteral("Financial"),
        QStringLiteral("Reports"),
        QStringLiteral("Add New"),
        QStringLiteral("Edit"),
        QStringLiteral("Delete"),
        QStringLiteral("No items yet"),
        QStringLiteral("Empty basket"),
        QStringLiteral("All"),
        QStringLiteral("Status"),
        QStringLiteral("Source"),
        QStringLiteral("Payment"),
        QStringLiteral("Type"),
        QStringLiteral("Phone"),
        QStringLiteral("Address"),
        QStringLiteral("Created"),
        QStringLiteral("Free"),
        QStringLiteral("Busy"),
        QStringLiteral("Reserved"),
        QStringLiteral("seats"),
        QStringLiteral("Floor"),
        QStringLiteral("Name"),
        QStringLiteral("Back"),
        QStringLiteral("Brand"),
        QStringLiteral("Version"),
        QStringLiteral("Sales overview"),
        QStringLiteral("Orders today"),
        QStringLiteral("Sales today"),
        QStringLiteral("Average order"),
        QStringLiteral("Top items"),
        QStringLiteral("Test connection"),
        QStringLiteral("Connection OK"),
        QStringLiteral("Agent address"),
        QStringLiteral("Table"),
        QStringLiteral("Walk-in"),
        QStringLiteral("Something went wrong"),
        QStringLiteral("Retry"),
        QStringLiteral("Unpaid"),
        QStringLiteral("Paid"),
        QStringLiteral("Loading\u2026"),
        QStringLiteral("Remove"),
        QStringLiteral("Decrease quantity"),
        QStringLiteral("Increase quantity"),
        QStringLiteral("Percent"),
        QStringLiteral("Amount"),
        QStringLiteral("Store ID"),
        QStringLiteral("Saved"),
        QStringLiteral(
            "Printing, card terminals, caller ID, scales and cash drawer go through the HALDOR agent: "
            "WinHaldorAgent on Windows, LinHaldorAgent on Linux, HaldorServer on Android (WebSocket, "
            "port 5000). Web and iOS can use an agent on the shop network."),
        QStringLiteral("Build default"),
        QStringLiteral("overridden on this device"),
        QStringLiteral("LAN agent (optional)"),
        QStringLiteral("HALDOR store GUID (optional)"),
    };
    return keys;
}

// The long agent sentence of the settings screen; product names in it stay as they are.
const QString &agentSentence()
{
    // The sentence is found by its opening words, so its full text is written only once. The
    // lambda runs on the first call and the static keeps the result. If no key matched, the result
    // would be empty, which expectedKeysAreDistinct() reports as a failure.
    static const QString sentence = [] {
        for (const QString &key : expectedKeys())
            if (key.startsWith(QStringLiteral("Printing, card terminals")))
                return key;
        return QString();
    }();
    return sentence;
}

// "0633 0641 ..." so a failed comparison names the code points that differ, which an invisible
// non-joiner or a look-alike letter would otherwise hide.
QString codePoints(const QString &text)
{
    // Each UTF-16 unit becomes at least four hex digits, padded with zeros: a space is 0020, and
    // the Farsi word for "Menu" reads 0645 0646 0648.
    QStringList out;
    for (const QChar c : text)
        out << QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return out.join(QLatin1Char(' '));
}

QStringList keysOf(const Rows &rows)
{
    // Order and repeats are kept, since the callers check for both.
    QStringList keys;
    for (const auto &row : rows)
        keys << row.first;
    return keys;
}

QString valueOf(const Rows &rows, const QString &key)
{
    // The first matching row wins. A missing key gives an empty string, which then differs from
    // the expected text in the calling test.
    for (const auto &row : rows) {
        if (row.first == key)
            return row.second;
    }
    return {};
}

} // namespace

class TestStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and after each data row, also when a check
    // failed and the function returned early. A reset at the end of a test body would be skipped
    // in that case.
    void cleanup() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void expectedKeysAreDistinct()
    {
        const QStringList &keys = expectedKeys();
        // Pins the length of the list, so an entry lost or added by accident is noticed even if
        // the tables changed in the same way.
        QCOMPARE(keys.size(), 124);
        // A set drops repeats, so its size equals that of the list only if all keys differ.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // Shows that the prefix search found its sentence; agentSentenceKeepsNames() looks its row
        // up by that text.
        QVERIFY(agentSentence().startsWith(QStringLiteral("Printing, card terminals")));
    }

    void tableKeys_data()
    {
        // The column name and type have to match the QFETCH in the partner function. Plain
        // literals streamed into a QString column are converted from UTF-8.
        QTest::addColumn<QString>("code");
        QTest::addRow("fa") << "fa";
        QTest::addRow("ar") << "ar";
    }

    void tableKeys()
    {
        QFETCH(QString, code);
        const Rows &rows = Strings::table(code);
        const QStringList keys = keysOf(rows);
        // Has to come before the next line, because first() must not be asked for more entries
        // than the list holds.
        QVERIFY(keys.size() >= expectedKeys().size());
        QCOMPARE(keys.first(expectedKeys().size()), expectedKeys());
        // A repeated key would be shadowed silently by the lookup.
        QStringList seen;
        // Growing the list of seen keys step by step lets the failure message name the repeated
        // key, which a comparison of sizes could not.
        for (const QString &key : keys) {
            QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("repeated: ") + key));
            seen << key;
        }
        for (const auto &[key, value] : rows) {
            QVERIFY2(!value.isEmpty(), qPrintable(key));
            // A value equal to its key would show as English on the screen, just as a missing row
            // does.
            QVERIFY2(value != key, qPrintable(QStringLiteral("not translated: ") + key));
        }
    }

    // A text added to one table and forgotten in the other shows in English in that language.
    void tablesHoldTheSameKeys()
    {
        // The lists are compared in order, so the same keys in a different sequence fail as well.
        QCOMPARE(keysOf(Strings::table(QStringLiteral("ar"))), keysOf(Strings::table(QStringLiteral("fa"))));
    }

    void noTableForOtherCodes_data()
    {
        QTest::addColumn<QString>("code");
        // English has no table of its own, because the keys themselves are the English texts.
        QTest::addRow("english") << "en";
        QTest::addRow("empty") << "";
        QTest::addRow("unknown") << "de";
        // Codes are matched exactly: a different case, a region suffix or a stray blank finds no
        // table.
        QTest::addRow("upper case") << "FA";
        QTest::addRow("with region") << "fa_IR";
        QTest::addRow("trailing space") << "ar ";
    }

    void noTableForOtherCodes()
    {
        QFETCH(QString, code);
        QVERIFY(Strings::table(code).isEmpty());
    }

    // Rows whose exact characters matter: non-joiners, Farsi letter forms, the two kinds of digits
    // and the ellipsis sign.
    void tellingRows_data()
    {
        // The expected texts are written out here a second time, apart from the tables, so an
        // accidental change to a table row shows up as a difference.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("farsi");
        QTest::addColumn<QString>("arabic");
        QTest::addRow("Menu") << QStringLiteral("Menu") << QStringLiteral("منو") << QStringLiteral("القائمة");
        QTest::addRow("Orders") << QStringLiteral("Orders") << QStringLiteral("سفارش\u200Cها")
                                << QStringLiteral("الطلبات");
        QTest::addRow("Tables") << QStringLiteral("Tables") << QStringLiteral("میزها")
                                << QStringLiteral("الطاولات");
        QTest::addRow("Management") << QStringLiteral("Management") << QStringLiteral("مدیریت")
                                    << QStringLiteral("الإدارة");
        QTest::addRow("Delivery") << QStringLiteral("Delivery") << QStringLiteral("ارسال")
                                  << QStringLiteral("توصيل");
        QTest::addRow("Collection") << QStringLiteral("Collection") << QStringLiteral("تحویل حضوری")
                                    << QStringLiteral("استلام");
        QTest::addRow("Dine-in") << QStringLiteral("Dine-in") << QStringLiteral("سالن")
                                 << QStringLiteral("داخل المطعم");
        QTest::addRow("Takeaway") << QStringLiteral("Takeaway") << QStringLiteral("بیرون\u200Cبر")
                                  << QStringLiteral("سفري");
        QTest::addRow("Food is ready") << QStringLiteral("Food is ready") << QStringLiteral("غذا آماده است")
                                       << QStringLiteral("الطعام جاهز");
        QTest::addRow("Complete") << QStringLiteral("Complete") << QStringLiteral("تکمیل")
                                  << QStringLiteral("مكتمل");
        // The digit two is U+06F2 in Farsi and U+0662 in Arabic; the two look alike in many fonts,
        // so both are given as escapes.
        QTest::addRow("Divide / 2") << QStringLiteral("Divide / 2") << QStringLiteral("تقسیم بر \u06F2")
                                    << QStringLiteral("تقسيم على \u0662");
        QTest::addRow("free") << QStringLiteral("free") << QStringLiteral("رایگان")
                              << QStringLiteral("مجاناً");
        QTest::addRow("Free") << QStringLiteral("Free") << QStringLiteral("آزاد") << QStringLiteral("متاحة");
        QTest::addRow("is required") << QStringLiteral("is required, please select")
                                     << QStringLiteral("اجباری است، لطفاً انتخاب کنید")
                                     << QStringLiteral("إلزامي، يرجى الاختيار");
        QTest::addRow("Unpaid") << QStringLiteral("Unpaid") << QStringLiteral("پرداخت\u200Cنشده")
                                << QStringLiteral("غير مدفوع");
        QTest::addRow("Loading") << QStringLiteral("Loading\u2026") << QStringLiteral("در حال بارگذاری\u2026")
                                 << QStringLiteral("جارٍ التحميل\u2026");
    }

    void tellingRows()
    {
        QFETCH(QString, key);
        QFETCH(QString, farsi);
        QFETCH(QString, arabic);
        // Comparing code points first gives a readable message when two texts look the same but
        // are not.
        QCOMPARE(codePoints(valueOf(Strings::table(QStringLiteral("fa")), key)), codePoints(farsi));
        QCOMPARE(codePoints(valueOf(Strings::table(QStringLiteral("ar")), key)), codePoints(arabic));

        // The same texts are then asked for through the lookup, which shows that the locale
        // selects the right table and not only that the table is right.
        Strings::setCurrentLocale(QStringLiteral("fa"));
        QCOMPARE(Strings::t(key), farsi);
        Strings::setCurrentLocale(QStringLiteral("ar"));
        QCOMPARE(Strings::t(key), arabic);
    }

    // Farsi and Arabic share most letters but not ye, kaf or the digits; a text typed with the
    // other language's keyboard looks right and is still wrong. Non-joiners belong inside Farsi
    // words only.
    void orthography_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("forbidden");
        // These are the Arabic yeh, the Arabic kaf and the alef maksura, none of which Farsi
        // spelling uses for its own ye and kaf.
        QString farsiForbidden = QStringLiteral("\u064A\u0643\u0649");
        // These are the Farsi ye, the Farsi kaf and the non-joiner.
        QString arabicForbidden = QStringLiteral("\u06CC\u06A9\u200C");
        // Adds the ten digits of the other language to each list. For d = 2 that is U+0662 for
        // Farsi and U+06F2 for Arabic. The sums are of type int, hence the casts back to char16_t.
        for (char16_t d = 0; d < 10; ++d) {
            farsiForbidden += QChar(char16_t(0x0660 + d));
            arabicForbidden += QChar(char16_t(0x06F0 + d));
        }
        QTest::addRow("fa") << "fa" << farsiForbidden;
        QTest::addRow("ar") << "ar" << arabicForbidden;
    }

    void orthography()
    {
        QFETCH(QString, code);
        QFETCH(QString, forbidden);
        const QChar zwnj(0x200C);
        for (const auto &[key, value] : Strings::table(code)) {
            // Built before the checks so that each failure names the key and shows the code points
            // of the value.
            const QString where = key + QStringLiteral(": ") + codePoints(value);
            for (const QChar c : forbidden)
                QVERIFY2(!value.contains(c), qPrintable(where));
            // Blanks at either end would shift the text on the screen and cannot be seen in the
            // table.
            QVERIFY2(value == value.trimmed(), qPrintable(where));
            QVERIFY2(!value.contains(QStringLiteral("  ")), qPrintable(where));
            // trimmed() removes white space only, and a non-joiner is not white space, so the ends
            // need this check of their own. For Arabic the loop above has already refused any
            // non-joiner.
            QVERIFY2(!value.startsWith(zwnj) && !value.endsWith(zwnj), qPrintable(where));
            // A non-joiner separates two letters. Next to another one, or beside a space as in the
            // two checks below, it has nothing to separate.
            QVERIFY2(!value.contains(QString(zwnj) + zwnj), qPrintable(where));
            QVERIFY2(!value.contains(QString(zwnj) + QLatin1Char(' ')), qPrintable(where));
            QVERIFY2(!value.contains(QLatin1Char(' ') + QString(zwnj)), qPrintable(where));
        }
    }

    // Callers fill %1-style places and rely on the ellipsis sign to say "more follows"; a
    // translation that drops or renumbers them breaks the text in that language only.
    void placeholdersAndEllipsisKept_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addRow("fa") << "fa";
        QTest::addRow("ar") << "ar";
    }

    void placeholdersAndEllipsisKept()
    {
        QFETCH(QString, code);
        // Takes all digits after the percent sign, so %12 is one place and not %1 followed by a 2.
        static const QRegularExpression place(QStringLiteral("%\\d+"));
        // The pattern is static, so the lambda can use it without capturing it.
        const auto placesOf = [](const QString &text) {
            QStringList places;
            for (auto it = place.globalMatch(text); it.hasNext();)
                places << it.next().captured();
            // Word order differs between languages, so only the set of places and how often each
            // occurs have to agree: "%1 of %2" and "%2 / %1" both give %1, %2.
            places.sort();
            return places;
        };
        for (const auto &[key, value] : Strings::table(code)) {
            QVERIFY2(placesOf(value) == placesOf(key), qPrintable(key));
            // Counts the single character U+2026; three full stops do not count as an ellipsis
            // here.
            QVERIFY2(value.count(QChar(0x2026)) == key.count(QChar(0x2026)), qPrintable(key));
        }
    }

    void agentSentenceKeepsNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addRow("fa") << "fa";
        QTest::addRow("ar") << "ar";
    }

    void agentSentenceKeepsNames()
    {
        QFETCH(QString, code);
        // If the table had no row for the sentence, the value would be empty and the first name
        // below would fail.
        const QString value = valueOf(Strings::table(code), agentSentence());
        // Names and the port number have to appear letter for letter. The port needs Western
        // digits here, although orthography() would accept the language's own digits.
        const QStringList names{QStringLiteral("HALDOR"),         QStringLiteral("WinHaldorAgent"),
                                QStringLiteral("LinHaldorAgent"), QStringLiteral("HaldorServer"),
                                QStringLiteral("WebSocket"),      QStringLiteral("5000")};
        for (const QString &name : names)
            QVERIFY2(value.contains(name), qPrintable(name));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // With English selected, a text comes back as it was given, whether or not the other
        // tables know it.
        QTest::addRow("en: translated key unchanged") << "en"
                                                      << "Menu"
                                                      << "Menu";
        QTest::addRow("en: ellipsis key unchanged") << "en"
                                                    << "Loading\u2026"
                                                    << "Loading\u2026";
        QTest::addRow("en: empty") << "en"
                                   << ""
                                   << "";
        QTest::addRow("fa: Menu") << "fa"
                                  << "Menu"
                                  << "منو";
        QTest::addRow("ar: Menu") << "ar"
                                  << "Menu"
                                  << "القائمة";
        // A value with a non-joiner inside, to show that the lookup passes it on unchanged.
        QTest::addRow("fa: Change") << "fa"
                                    << "Change"
                                    << "باقی\u200Cمانده";
        QTest::addRow("ar: Pay") << "ar"
                                 << "Pay"
                                 << "ادفع";
        // An empty text stays empty in a translated language too.
        QTest::addRow("fa: empty") << "fa"
                                   << ""
                                   << "";

        // Only "Food is ready" and "Complete" of the order statuses are translated.
        for (const char *code : {"fa", "ar"}) {
            // Makes ten rows, two languages times five statuses, with names such as "fa: Pending
            // stays English". The status is streamed twice because it is both the text asked for
            // and the expected answer.
            for (const char *status : {"Pending", "Accepted", "Out for delivery", "Cancelled", "Refunded"})
                QTest::addRow("%s: %s stays English", code, status) << code << status << status;
        }

        // A code without a table falls back to English.
        for (const char *code : {"de", "", "FA", "fa_IR", "en_GB"})
            QTest::addRow("'%s': Menu in English", code) << code << "Menu"
                                                         << "Menu";

        // The lookup is exact: blanks, case and look-alike punctuation count.
        QTest::addRow("trailing space") << "fa"
                                        << "Menu "
                                        << "Menu ";
        QTest::addRow("leading space") << "fa"
                                       << " Menu"
                                       << " Menu";
        QTest::addRow("lower case") << "fa"
                                    << "menu"
                                    << "menu";
        QTest::addRow("upper case") << "ar"
                                    << "MENU"
                                    << "MENU";
        QTest::addRow("inner case") << "fa"
                                    << "Sign In"
                                    << "Sign In";
        // The key "Loading" ends in the ellipsis sign, while "Your note..." in the next row ends
        // in three full stops, so each row tries the form that the key does not have.
        QTest::addRow("three dots for ellipsis") << "fa"
                                                 << "Loading..."
                                                 << "Loading...";
        QTest::addRow("ellipsis for three dots") << "ar"
                                                 << "Your note\u2026"
                                                 << "Your note\u2026";
        // "Total" has a translation, but a text with the amount already joined on is a different
        // key. Callers have to look up the word first and join afterwards.
        QTest::addRow("joined with an amount") << "fa"
                                               << "Total 12.50"
                                               << "Total 12.50";
    }

    void lookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Set in every row, since cleanup() has gone back to English in between.
        Strings::setCurrentLocale(locale);
        QCOMPARE(Strings::t(text), expected);
        // Strings::t() and the Tr object have to agree, so each row is checked through both.
        QCOMPARE(Tr().t(text), expected);
    }

    // "free" (of charge) and "Free" (a table) are different words; the two spellings of
    // organisation are one word.
    void keysDifferingInForm_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addRow("fa") << "fa";
        QTest::addRow("ar") << "ar";
    }

    void keysDifferingInForm()
    {
        QFETCH(QString, code);
        Strings::setCurrentLocale(code);
        // The two keys differ in English already, so this shows only that their translations
        // differ; that both are translated is checked by tableKeys().
        QVERIFY(Strings::t(QStringLiteral("free")) != Strings::t(QStringLiteral("Free")));
        QCOMPARE(Strings::t(QStringLiteral("Organisation")), Strings::t(QStringLiteral("Organization")));
        // The comparison above would also pass if both rows held the English word "Organisation";
        // this line rules that out.
        QVERIFY(Strings::t(QStringLiteral("Organisation")) != QStringLiteral("Organisation"));
    }

    void trFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("menu");
        QTest::addRow("en") << "en" << false << "Menu";
        QTest::addRow("fa") << "fa" << true << "منو";
        QTest::addRow("ar") << "ar" << true << "القائمة";
        // A code without a table reads left to right and shows English.
        QTest::addRow("unknown") << "de" << false << "Menu";
    }

    void trFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, rightToLeft);
        QFETCH(QString, menu);
        // Created before the locale is set, so the checks below show that Tr follows a later
        // change and does not keep the locale it started with.
        Tr tr;
        Strings::setCurrentLocale(locale);
        // An unknown code is reported as it was set and not replaced by "en", even though the
        // texts fall back to English.
        QCOMPARE(tr.locale(), locale);
        QCOMPARE(tr.rightToLeft(), rightToLeft);
        // The revision is passed along here and left out in lookup(); both forms of the call have
        // to work.
        QCOMPARE(tr.t(QStringLiteral("Menu"), tr.revision()), menu);
        // Reads the value by its property name as well, since QML reaches it through the property
        // and not through the C++ getter.
        QCOMPARE(tr.property("rightToLeft").toBool(), rightToLeft);
    }

    void trRevisionChangesOnRefresh()
    {
        Tr tr;
        // The spy has to exist before the first refresh(), because it records only signals sent
        // after it was connected.
        QSignalSpy spy(&tr, &Tr::revisionChanged);
        const int first = tr.revision();
        tr.refresh();
        const int second = tr.revision();
        tr.refresh();
        // One signal for each refresh(), even though the locale did not change in between.
        QCOMPARE(spy.count(), 2);
        QVERIFY(second != first);
        // Each refresh has to give a value different from the one just before it. Going back to an
        // older value would pass: 0, 1, 2 and 0, 1, 0 are both accepted.
        QVERIFY(tr.revision() != second);
        QCOMPARE(tr.property("revision").toInt(), tr.revision());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
