#include "ui/sales/item_details_logic.h"
#include "ui/theme.h"

#include <QTest>

// The texts on the pale pills of the item details must read at the counter: WCAG AA, 4.5 : 1.
class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrastRatio()
    {
        QCOMPARE(Theme::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(Theme::contrast(Qt::white, Qt::white), 1.0);
        // The grey of secondary texts on white: 4.54 : 1 by the formula's own reference values.
        QVERIFY(qAbs(Theme::contrast(QColor(0x76, 0x76, 0x76), Qt::white) - 4.54) < 0.01);
    }

    void unselectedPillTextReads_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addRow("size pill") << Theme::sizePill();
        for (const char *primary : {"#0A6CFF", "#00897B", "#FFB300"}) {
            const QColor brand = QColor::fromString(QLatin1String(primary));
            QTest::addRow("brand %s", primary) << brand;
            for (const AddonKind kind : {AddonKind::none, AddonKind::meat, AddonKind::vegetable, AddonKind::seafood})
                QTest::addRow("add-on kind %d with brand %s", int(kind), primary) << addonKindColor(kind, brand);
        }
    }

    void unselectedPillTextReads()
    {
        QFETCH(QColor, colour);
        const QColor ink = Theme::pillInk(colour);
        QVERIFY2(Theme::contrast(ink, Theme::pillFill(colour)) >= 4.5,
                 qPrintable(QStringLiteral("%1 on the fill of %2: %3")
                                .arg(ink.name(), colour.name())
                                .arg(Theme::contrast(ink, Theme::pillFill(colour)))));
        // The hue is kept: only the shade changes.
        if (colour.hslSaturationF() > 0.1)
            QVERIFY(qAbs(ink.hslHueF() - colour.hslHueF()) < 0.02);
    }

    void darkColourIsLeftAsItIs()
    {
        const QColor dark = QColor::fromRgba(0xFF1B5E20);
        QCOMPARE(Theme::pillInk(dark), dark);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
