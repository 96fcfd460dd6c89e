#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A colour written out as "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB": in a property, a string or
// markup inside one. "&#123;" is a character reference, and "#12" too short to be a colour.
const QRegularExpression &hexColour()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(?<![&0-9A-Za-z_])#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3,4})(?![0-9A-Za-z_])"));
    return pattern;
}

// "<line>: <literal>" for every hex colour in the text, lines counted from 1.
QStringList hexColoursIn(const QString &text)
{
    QStringList found;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QRegularExpressionMatchIterator matches = hexColour().globalMatch(lines.at(i));
        while (matches.hasNext())
            found.append(QStringLiteral("%1: %2").arg(i + 1).arg(matches.next().captured()));
    }
    return found;
}

} // namespace

// Screens take their colours from Theme, so a brand or a palette change is made in one place and
// no screen keeps an old shade.
class TestQmlColours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addRow("property") << QStringLiteral("color: \"#263238\"") << QStringList{QStringLiteral("1: #263238")};
        QTest::addRow("lower case, with alpha")
            << QStringLiteral("a\nOverlay.modal: Rectangle { color: '#66000000' }")
            << QStringList{QStringLiteral("2: #66000000")};
        QTest::addRow("short forms") << QStringLiteral("color: \"#fff\"; border.color: \"#8000\"")
                                     << QStringList{QStringLiteral("1: #fff"), QStringLiteral("1: #8000")};
        QTest::addRow("inside markup") << QStringLiteral("\"<font color=\\\"#7A8794\\\">\" + name")
                                       << QStringList{QStringLiteral("1: #7A8794")};
        QTest::addRow("order number") << QStringLiteral("Tr.t(\"Order placed\") + \" #\" + number") << QStringList{};
        QTest::addRow("too short or too long") << QStringLiteral("\"#12\" \"#1234567\" \"#123456789\"") << QStringList{};
        QTest::addRow("character reference") << QStringLiteral("\"&#8206;\" \"&#x200E;\"") << QStringList{};
        QTest::addRow("theme property") << QStringLiteral("color: Theme.textDark") << QStringList{};
    }

    void finder()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(hexColoursIn(text), found);
    }

    void noHexColourInQml()
    {
        QStringList offences;
        int files = 0;
        QDirIterator it(QStringLiteral(POS_UI_SOURCE_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            for (const QString &hit : hexColoursIn(QString::fromUtf8(file.readAll())))
                offences.append(path + QLatin1Char(':') + hit);
        }
        // An empty folder would pass the check below without looking at anything.
        QVERIFY2(files > 0, POS_UI_SOURCE_DIR);
        QVERIFY2(offences.isEmpty(),
                 qPrintable(QStringLiteral("Hex colours in QML; use a Theme property:\n") + offences.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestQmlColours)
#include "tst_qml_colours.moc"
