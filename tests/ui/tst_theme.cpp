/*
 * Checks the theme's colours by value and by legibility. Two data tables pin the exact colour for
 * each listed agent state and journal entry state, so a changed shade shows up as a failure. The
 * rest work on the contrast function: it is first checked against known ratios and then used to
 * judge the ink chosen for pale pills, over the size pill and several brand colours with their
 * add-on colours.
 */
#include "agent/agent_client.h"
#include "state/order_journal.h"
#include "ui/sales/item_details_logic.h"
#include "ui/theme.h"

#include <QTest>

// The texts on the pale pills of the item details must read at the counter: WCAG AA, 4.5 : 1.
// The status colours are the same on every screen that shows the state.
class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agentStateColours_data()
    {
        QTest::addColumn<AgentState>("state");
        QTest::addColumn<QRgb>("colour");
        QTest::addRow("disabled") << AgentState::disabled << QRgb(0xFF7A8794);
        QTest::addRow("connecting") << AgentState::connecting << QRgb(0xFFFB8C00);
        QTest::addRow("connected") << AgentState::connected << QRgb(0xFF3DB24B);
        QTest::addRow("disconnected") << AgentState::disconnected << QRgb(0xFFE53935);
    }
    void agentStateColours()
    {
        QFETCH(AgentState, state);
        QFETCH(QRgb, colour);
        QCOMPARE(Theme::agentStateColor(state).rgba(), colour);
    }

    void entryStateColours_data()
    {
        QTest::addColumn<EntryState>("state");
        QTest::addColumn<QRgb>("colour");
        // States that share a colour are still listed one by one, so moving one of them to another
        // group fails under its own name.
        QTest::addRow("refused") << EntryState::rejected << QRgb(0xFFE53935);
        QTest::addRow("not confirmed") << EntryState::uncertain << QRgb(0xFFE53935);
        QTest::addRow("approved payment") << EntryState::approved << QRgb(0xFFFB8C00);
        QTest::addRow("waiting") << EntryState::queued << QRgb(0xFFFB8C00);
        QTest::addRow("sending") << EntryState::sending << QRgb(0xFF7A8794);
        QTest::addRow("placed") << EntryState::placed << QRgb(0xFF7A8794);
        QTest::addRow("discarded") << EntryState::discarded << QRgb(0xFF7A8794);
    }
    void entryStateColours()
    {
        QFETCH(EntryState, state);
        QFETCH(QRgb, colour);
        QCOMPARE(Theme::entryStateColor(state).rgba(), colour);
    }

    void contrastRatio()
    {
        // The two ends of the scale: black on white is the highest ratio there is, 21, and a
        // colour on itself the lowest, 1.
        QCOMPARE(Theme::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(Theme::contrast(Qt::white, Qt::white), 1.0);
        // The grey of secondary texts on white: 4.54 : 1 by the formula's own reference values.
        QVERIFY(qAbs(Theme::contrast(QColor(0x76, 0x76, 0x76), Qt::white) - 4.54) < 0.01);
    }

    void unselectedPillTextReads_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addRow("size pill") << Theme::sizePill();
        // Each brand gives five rows, its own colour and one for each of four add-on kinds, so
        // three brands and the size pill make sixteen. The brand goes into the row name because
        // the add-on colour is computed from it.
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
        // The ink is measured against the pale fill made from the same colour, the pair that is
        // seen together, and not against the colour itself or white.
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
        // A colour that is dark enough already must come back unchanged, so pillInk() darkens only
        // where the contrast calls for it.
        const QColor dark = QColor::fromRgba(0xFF1B5E20);
        QCOMPARE(Theme::pillInk(dark), dark);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
