#include "l10n/strings.h"
#include "text_scanner.h"

#include <QHash>
#include <QTest>

#include <algorithm>

using TextScanner::Syntax;
using TextScanner::UsedText;

Q_DECLARE_METATYPE(TextScanner::Syntax)

namespace {

using Table = QList<QPair<QString, QString>>;

// Texts the code looks up literally that stay English in every language on purpose, each with
// the reason in a comment beside it. Most texts the terminal keeps in English (the order
// statuses "Pending", "Accepted", "Out for delivery", "Cancelled" and "Refunded"; the service
// labels of the reports' type chart; what the API client, the sign-in service, the data sources
// and the agent link report; "Yes, paid", "Default: ", "Per person (÷N)" and the like) are shown
// without going through the lookup, so the scan never sees them and they need no entry. An entry
// is needed only where a literal lookup of such a text exists. The list is checked both ways (see
// allowListIsHonest): an entry that gains a translation or stops being looked up fails the test,
// so it cannot hide anything.
const QStringList &keptInEnglish()
{
    static const QStringList texts{
        // The agent program's name in the settings' agent panel title: looked up like the words
        // around it, but a product name reads the same in every language.
        QStringLiteral("WinHaldorAgent"),
    };
    return texts;
}

// Messages the screens show without the lookup, on purpose, each with the reason beside it. The
// screens' other sentences go through the lookup; this list is checked both ways like the one
// above (see sentencesKeptInEnglishAreShown).
const QStringList &sentencesKeptInEnglish()
{
    static const QStringList texts{
        // The empty floor plan of a back-office session names the server endpoint that would fill
        // it: a note for whoever sets the server up, in the words of the endpoint's own contract.
        QStringLiteral("No floor plan on the server yet (OLVENTO endpoint GetFloorPlan)."),
    };
    return texts;
}

// The screens' own folder: every text there is one a person reads. Below it (state, data
// sources, the API client, the agent link) failures are reported in English by design.
bool isScreenFile(const QString &file)
{
    return file.startsWith(QLatin1String("src/ui/"));
}

struct Problem
{
    QString text;
    QString message;
};

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool holds(const Table &table, const QString &key)
{
    return std::any_of(table.begin(), table.end(), [&](const auto &row) { return row.first == key; });
}

QStringList languagesHolding(const QString &text, const Table &farsi, const Table &arabic)
{
    QStringList languages;
    if (holds(farsi, text))
        languages << QStringLiteral("Farsi");
    if (holds(arabic, text))
        languages << QStringLiteral("Arabic");
    return languages;
}

// Every looked-up text that a table lacks and the allow-list does not excuse, once, with the
// tables it is missing from and every place that looks it up.
QList<Problem> missingTexts(const QList<UsedText> &used, const QStringList &kept, const Table &farsi,
                            const Table &arabic)
{
    QStringList order;
    QHash<QString, QStringList> places;
    for (const UsedText &use : used) {
        if (!places.contains(use.text))
            order << use.text;
        places[use.text] << use.file + QLatin1Char(':') + QString::number(use.line);
    }
    QList<Problem> problems;
    for (const QString &text : order) {
        if (kept.contains(text))
            continue;
        QStringList lacking;
        if (!holds(farsi, text))
            lacking << QStringLiteral("Farsi");
        if (!holds(arabic, text))
            lacking << QStringLiteral("Arabic");
        if (!lacking.isEmpty()) {
            problems.append({text, quoted(text) + QStringLiteral(" has no ") +
                                       lacking.join(QStringLiteral(" or ")) +
                                       QStringLiteral(" translation; looked up at ") +
                                       places.value(text).join(QStringLiteral(", "))});
        }
    }
    return problems;
}

// Allow-list entries that no longer hold: translated after all, or not looked up any more.
QList<Problem> allowListProblems(const QList<UsedText> &used, const QStringList &kept, const Table &farsi,
                                 const Table &arabic)
{
    QList<Problem> problems;
    QStringList seen;
    for (const QString &text : kept) {
        if (seen.contains(text))
            problems.append({text, quoted(text) + QStringLiteral(" is kept in English twice")});
        seen << text;
        const QStringList translated = languagesHolding(text, farsi, arabic);
        if (!translated.isEmpty()) {
            problems.append({text, quoted(text) + QStringLiteral(" is kept in English but has a ") +
                                       translated.join(QStringLiteral(" and ")) +
                                       QStringLiteral(" translation")});
        }
        const bool lookedUp =
            std::any_of(used.begin(), used.end(), [&](const UsedText &use) { return use.text == text; });
        if (!lookedUp)
            problems.append(
                {text, quoted(text) + QStringLiteral(" is kept in English but no longer looked up")});
    }
    return problems;
}

QStringList textsOf(const QList<Problem> &problems)
{
    QStringList texts;
    for (const Problem &problem : problems)
        texts << problem.text;
    return texts;
}

QString report(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &problem : problems)
        lines << problem.message;
    return lines.join(QLatin1Char('\n'));
}

QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList out;
    for (const char *text : utf8)
        out << QString::fromUtf8(text);
    return out;
}

// Everything under src/, read afresh on every run, so moved, renamed and new files count.
const TextScanner::TreeScan &sourceScan()
{
    static const TextScanner::TreeScan scan =
        TextScanner::scanTree(QStringLiteral(POS_SOURCE_DIR "/src"), QStringLiteral(POS_SOURCE_DIR));
    return scan;
}

} // namespace

class TestTextCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each expected entry is "line:text". Quotes hidden in comments, other literals, character
    // literals and regular expressions must not derail the reading of the calls after them.
    void scanner_data()
    {
        QTest::addColumn<Syntax>("syntax");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("c++: QStringLiteral")
            << Syntax::Cpp << "x = Strings::t(QStringLiteral(\"Menu\"));" << texts({"1:Menu"});
        QTest::addRow("c++: u\"\"_s and \"\"_L1")
            << Syntax::Cpp << "a = Strings::t(u\"Stay\"_s);\nb = Strings::t(\"Leave\"_L1);"
            << texts({"1:Stay", "2:Leave"});
        QTest::addRow("c++: other wrappers and a bare literal")
            << Syntax::Cpp
            << "Strings::t(QLatin1String(\"A\")); Strings::t(QString::fromUtf8(\"B\")); Strings::t(\"C\");\n"
               "Strings :: t ( QStringLiteral ( \"D\" ) ); Strings::t(QString::fromLatin1(\"E\"));"
               " Strings::t(QString(u\"F\"));"
            << texts({"1:A", "1:B", "1:C", "2:D", "2:E", "2:F"});
        QTest::addRow("c++: adjacent literals are one text")
            << Syntax::Cpp
            << "Strings::t(QStringLiteral(\"The card payment was taken, \"\n"
               "                          \"but not placed.\"));"
            << texts({"1:The card payment was taken, but not placed."});
        QTest::addRow("c++: escapes") << Syntax::Cpp
                                      << "Strings::t(QStringLiteral(\"Say \\\"hi\\\" \\\\ now\")); "
                                         "Strings::t(QStringLiteral(\"Loading\\u2026\"));\n"
                                         "Strings::t(u\"a\\tb\\x41\\101\\U0001F4DD\"_s);"
                                      << texts({"1:Say \"hi\" \\ now", "1:Loading…", "2:a\tbAA📝"});
        QTest::addRow("c++: raw string")
            << Syntax::Cpp
            << "Strings::t(QStringLiteral(R\"x(He said \"no\")\nthen)x\"));\nStrings::t(u\"Next\"_s);"
            << texts({"1:He said \"no\")\nthen", "3:Next"});
        QTest::addRow("c++: comments are skipped")
            << Syntax::Cpp
            << "// Strings::t(QStringLiteral(\"Line comment\"));\n/* Strings::t(QStringLiteral(\"Block\"));\n"
               "it's */ Strings::t(QStringLiteral(\"After\")); // \"\nStrings::t(QStringLiteral(\"Last\"));"
            << texts({"3:After", "4:Last"});
        QTest::addRow("c++: quotes in character literals and numbers")
            << Syntax::Cpp
            << "if (c == '\"' || c == '\\'') n = 1'000'000;\nStrings::t(QStringLiteral(\"Kept\"));"
            << texts({"2:Kept"});
        QTest::addRow("c++: a lookup inside a string is text, not a call")
            << Syntax::Cpp
            << "s = \"Strings::t(QStringLiteral(\\\"Hidden\\\"))\"; Strings::t(QStringLiteral(\"Shown\"));"
            << texts({"1:Shown"});
        QTest::addRow("c++: arguments that are not one literal")
            << Syntax::Cpp
            << "Strings::t(label); Strings::t(QString::fromLatin1(labels[i])); "
               "Strings::t(QStringLiteral(\"A\") + b);\n"
               "Strings::t(u\"B\"_s.arg(1)); Strings::tr(QStringLiteral(\"C\")); "
               "Other::t(QStringLiteral(\"D\"));"
               " Strings::t();"
            << texts({});

        QTest::addRow("qml: both quote styles, with and without the revision")
            << Syntax::Qml << "text: Tr.t(\"Save\", Tr.revision)\ntitle: Tr.t('Cancel')\nx: Tr.t( \"Close\" )"
            << texts({"1:Save", "2:Cancel", "3:Close"});
        QTest::addRow("qml: escapes") << Syntax::Qml
                                      << "a: Tr.t(\"Say \\\"hi\\\"\") + Tr.t('It\\'s') + "
                                         "Tr.t(\"Price\\u200E\") + Tr.t(\"\\x41\\u{1F4DD}\\n\\\\\")"
                                      << texts({"1:Say \"hi\"", "1:It's", "1:Price\u200E", "1:A📝\n\\"});
        QTest::addRow("qml: line continuation inside a string")
            << Syntax::Qml << "a: Tr.t(\"One \\\ntwo\")\nb: Tr.t(\"Three\")"
            << texts({"1:One two", "3:Three"});
        QTest::addRow("qml: template literals")
            << Syntax::Qml << "a: Tr.t(`Fixed`)\nb: Tr.t(`Joined ${name}`)\nc: Tr.t(\"After\")"
            << texts({"1:Fixed", "3:After"});
        QTest::addRow("qml: quotes inside regular expressions")
            << Syntax::Qml
            << "return t.replace(/\"/g, \"&quot;\").replace(/'/g, \"&#39;\")\n"
               "x: /[/\"]/.test(s) ? Tr.t(\"Yes\") : Tr.t('No')"
            << texts({"2:Yes", "2:No"});
        QTest::addRow("qml: division is not a regular expression")
            << Syntax::Qml << "w: parent.width / 2 + Tr.t(\"Half\").length / 3\nh: (a) / 2; Tr.t(\"Next\")"
            << texts({"1:Half", "2:Next"});
        QTest::addRow("qml: comments and strings are skipped")
            << Syntax::Qml
            << "// Tr.t(\"Line\")\n/* Tr.t(\"Block\") */ s: \"Tr.t('Inner')\"\nt: Tr.t(\"Real\") // isn't"
            << texts({"3:Real"});
        QTest::addRow("qml: qualified singleton")
            << Syntax::Qml << "import Olvento.Core as Core\ntext: Core.Tr.t(\"Menu\", Core.Tr.revision)"
            << texts({"2:Menu"});
        QTest::addRow("qml: arguments that are not one literal")
            << Syntax::Qml
            << "a: Tr.t(modelData.label, Tr.revision)\nb: Tr.t(\"Server\" + x)\nc: Tr.t(titles[f])\n"
               "d: Tr.tr(\"X\")\ne: Str.t(\"Y\")"
            << texts({});
    }

    // Each expected entry is "line:text": the sentences a file holds without looking them up.
    void sentences_data()
    {
        QTest::addColumn<Syntax>("syntax");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("c++: a message emitted as it is")
            << Syntax::Cpp << "Q_EMIT failed(QStringLiteral(\"This order cannot be changed.\"));"
            << texts({"1:This order cannot be changed."});
        QTest::addRow("c++: a looked-up message is not reported")
            << Syntax::Cpp << "Q_EMIT failed(Strings::t(QStringLiteral(\"This order cannot be changed.\")));"
            << texts({});
        QTest::addRow("c++: adjacent literals are one sentence")
            << Syntax::Cpp << "x = QStringLiteral(\"The order waits. \"\n    \"It is sent later.\");"
            << texts({"1:The order waits. It is sent later."});
        QTest::addRow("c++: a fixed sentence after a looked-up text")
            << Syntax::Cpp << "y = Strings::t(u\"Saved\"_s) + u\"Reprint the ticket?\"_s;"
            << texts({"1:Reprint the ticket?"});
        QTest::addRow("c++: labels, names and comments are not sentences")
            << Syntax::Cpp
            << "a = QStringLiteral(\"Open only\"); b = \"objectName\"; c = \"ui/orders.h\";\n"
               "// \"This is a comment.\"\nd = QStringLiteral(\"e.g.\"); e = QStringLiteral(\"Loading\u2026\");"
            << texts({});
        QTest::addRow("c++: a line break inside a sentence")
            << Syntax::Cpp << "x = QStringLiteral(\"Take it.\\nWas the payment successful?\");"
            << texts({"1:Take it.\nWas the payment successful?"});
        QTest::addRow("qml: a message shown as it is")
            << Syntax::Qml << "text: \"Nothing is waiting.\"\ntitle: Tr.t(\"Nothing is waiting.\")\n"
                              "toast: `Try again later!`\nlabel: 'Open only'"
            << texts({"1:Nothing is waiting.", "3:Try again later!"});
        QTest::addRow("qml: built sentences are not fixed texts")
            << Syntax::Qml << "text: `Order ${n} is ready.`\n// \"Commented out.\""
            << texts({});
    }

    void sentences()
    {
        QFETCH(Syntax, syntax);
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const UsedText &use : TextScanner::scanSentences(source, syntax))
            found << QString::number(use.line) + QLatin1Char(':') + use.text;
        QCOMPARE(found, expected);
    }

    void scanner()
    {
        QFETCH(Syntax, syntax);
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const UsedText &use : TextScanner::scanSource(source, syntax))
            found << QString::number(use.line) + QLatin1Char(':') + use.text;
        QCOMPARE(found, expected);
    }

    // The gate itself, on a small fixture: what it reports missing and which allow-list entries
    // it rejects.
    void gate_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("rejected");

        QTest::addRow("all translated") << texts({"Menu", "Stay"}) << texts({}) << texts({}) << texts({});
        QTest::addRow("missing from one table")
            << texts({"Leave"}) << texts({}) << texts({"Leave"}) << texts({});
        QTest::addRow("missing from both, looked up twice")
            << texts({"Gone", "Menu", "Gone"}) << texts({}) << texts({"Gone"}) << texts({});
        QTest::addRow("kept in English and looked up")
            << texts({"Pending"}) << texts({"Pending"}) << texts({}) << texts({});
        QTest::addRow("kept in English but translated")
            << texts({"Stay"}) << texts({"Stay"}) << texts({}) << texts({"Stay"});
        QTest::addRow("kept in English but translated in one table")
            << texts({"Leave"}) << texts({"Leave"}) << texts({}) << texts({"Leave"});
        QTest::addRow("kept in English but no longer looked up")
            << texts({"Menu"}) << texts({"Pending"}) << texts({}) << texts({"Pending"});
        QTest::addRow("kept in English twice")
            << texts({"Pending"}) << texts({"Pending", "Pending"}) << texts({}) << texts({"Pending"});
    }

    void gate()
    {
        QFETCH(QStringList, used);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, rejected);
        const Table farsi{{QStringLiteral("Menu"), QStringLiteral("منو")},
                          {QStringLiteral("Stay"), QStringLiteral("ماندن")},
                          {QStringLiteral("Leave"), QStringLiteral("خروج")}};
        const Table arabic{{QStringLiteral("Menu"), QStringLiteral("القائمة")},
                           {QStringLiteral("Stay"), QStringLiteral("البقاء")}};
        QList<UsedText> uses;
        for (const QString &text : used)
            uses.append({text, QStringLiteral("screen.qml"), int(uses.size()) + 1});

        const QList<Problem> gaps = missingTexts(uses, kept, farsi, arabic);
        QCOMPARE(textsOf(gaps), missing);
        if (!gaps.isEmpty() && gaps.first().text == QLatin1String("Gone")) {
            QCOMPARE(gaps.first().message,
                     QStringLiteral("\"Gone\" has no Farsi or Arabic translation; looked up at screen.qml:1, "
                                    "screen.qml:3"));
        }
        QCOMPARE(textsOf(allowListProblems(uses, kept, farsi, arabic)), rejected);
    }

    // Guards against a scan that passes because it read nothing: a wrong folder, or files moved
    // to where the walk does not reach.
    void scanReadsTheSources()
    {
        const TextScanner::TreeScan &scan = sourceScan();
        QVERIFY2(scan.unreadable.isEmpty(), qPrintable(scan.unreadable.join(QStringLiteral(", "))));
        QVERIFY(scan.cppFiles > 0);
        QVERIFY(scan.qmlFiles > 0);
        const auto from = [&](const QString &suffix) {
            return std::any_of(scan.texts.begin(), scan.texts.end(),
                               [&](const UsedText &use) { return use.file.endsWith(suffix); });
        };
        QVERIFY2(from(QStringLiteral(".cpp")), "no literal lookup found in C++");
        QVERIFY2(from(QStringLiteral(".qml")), "no literal lookup found in QML");
    }

    // Every text the screens look up literally has a Farsi and an Arabic translation, unless it is
    // kept in English on purpose.
    void everyLookedUpTextIsTranslated()
    {
        const QList<Problem> problems =
            missingTexts(sourceScan().texts, keptInEnglish(), Strings::table(QStringLiteral("fa")),
                         Strings::table(QStringLiteral("ar")));
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + report(problems)));
    }

    // A message the screens hold as a fixed sentence reaches the operator in English unless it
    // goes through the lookup, which the check above cannot see: it only reads what is looked up.
    void everyScreenSentenceIsLookedUp()
    {
        QStringList problems;
        for (const UsedText &use : sourceScan().sentences) {
            if (isScreenFile(use.file) && !sentencesKeptInEnglish().contains(use.text))
                problems << quoted(use.text) + QStringLiteral(" is shown without the lookup at ") + use.file +
                                QLatin1Char(':') + QString::number(use.line);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }

    void sentencesKeptInEnglishAreShown()
    {
        const QList<UsedText> &sentences = sourceScan().sentences;
        for (const QString &text : sentencesKeptInEnglish()) {
            QVERIFY2(sentencesKeptInEnglish().count(text) == 1, qPrintable(quoted(text) + QStringLiteral(" is listed twice")));
            const bool held = std::any_of(sentences.begin(), sentences.end(), [&](const UsedText &use) {
                return isScreenFile(use.file) && use.text == text;
            });
            QVERIFY2(held, qPrintable(quoted(text) + QStringLiteral(" is kept in English but no screen holds it any more")));
        }
    }

    void allowListIsHonest()
    {
        const QList<Problem> problems =
            allowListProblems(sourceScan().texts, keptInEnglish(), Strings::table(QStringLiteral("fa")),
                              Strings::table(QStringLiteral("ar")));
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + report(problems)));
    }
};

QTEST_GUILESS_MAIN(TestTextCoverage)
#include "tst_text_coverage.moc"
