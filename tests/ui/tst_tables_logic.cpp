/*
 * Checks the calculations and texts behind the floor plan without drawing it: block sizes by
 * shape, placement inside an area, colours, what a block shows, and the wording in three
 * languages. Expected values are written out in full, so a changed size or margin shows up as a
 * failing row. The texts depend on the current locale, which is shared by the whole program; tests
 * that change it rely on cleanup to put English back.
 */
#include "l10n/strings.h"
#include "ui/tables/tables_logic.h"

#include <QTest>

// Makes the enums known to Qt's meta-type system, through which addColumn and QFETCH store and
// read values. The macro has to stand outside the class and before the first use.
Q_DECLARE_METATYPE(TableShape)
Q_DECLARE_METATYPE(TableState)
Q_DECLARE_METATYPE(SessionMode)

class TestTablesLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, even when a check has failed
    // and left the slot early. Without it the last locale of one test would leak into the next,
    // and the English labels in colours() would no longer match.
    void cleanup() { Strings::setCurrentLocale(QStringLiteral("en")); }

    void sizesByShape_data()
    {
        QTest::addColumn<TableShape>("shape");
        QTest::addColumn<QRectF>("size"); // width, height as the rectangle's size; radius as its x
        // A radius of 48 is half of 96, so the block becomes a full circle; the stool does the
        // same with 30 and 60. The other two have rounded corners of 16.
        QTest::addRow("round") << TableShape::round << QRectF(48, 0, 96, 96);
        QTest::addRow("square") << TableShape::square << QRectF(16, 0, 96, 96);
        QTest::addRow("long") << TableShape::long_ << QRectF(16, 0, 210, 96);
        QTest::addRow("stool") << TableShape::stool << QRectF(30, 0, 60, 60);
    }

    void sizesByShape()
    {
        QFETCH(TableShape, shape);
        QFETCH(QRectF, size);
        const TableSize table = tableSize(shape);
        QCOMPARE(table.width, size.width());
        QCOMPARE(table.height, size.height());
        QCOMPARE(table.radius, size.x());
    }

    // Placement by fractions, kept inside the area; where the area is smaller than the block, the
    // block starts at 0 in that direction.
    void placement_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<TableShape>("shape");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QRectF>("rect");

        // The fractions give the top left corner, not the centre: 0.25 * 800 = 200 and 0.5 * 600 =
        // 300.
        QTest::addRow("inside") << 0.25 << 0.5 << TableShape::square << QSizeF(800, 600) << QRectF(200, 300, 96, 96);
        // 1.0 * 800 = 800 would put the block outside; the furthest x that still fits is 800 - 210
        // = 590.
        QTest::addRow("long at the right edge") << 1.0 << 0.0 << TableShape::long_ << QSizeF(800, 600)
                                                << QRectF(590, 0, 210, 96);
        QTest::addRow("round at the bottom edge") << 0.0 << 1.0 << TableShape::round << QSizeF(800, 600)
                                                  << QRectF(0, 504, 96, 96);
        // 0.99 gives 792 and 594, pulled back to 800 - 60 = 740 and 600 - 60 = 540.
        QTest::addRow("stool in the far corner") << 0.99 << 0.99 << TableShape::stool << QSizeF(800, 600)
                                                 << QRectF(740, 540, 60, 60);
        // Half of 96 would be 48, but the room left is 96 - 96 = 0, so the block sits at the
        // origin.
        QTest::addRow("exactly fitting") << 0.5 << 0.5 << TableShape::square << QSizeF(96, 96) << QRectF(0, 0, 96, 96);
        QTest::addRow("negative fractions") << -0.3 << -1.0 << TableShape::square << QSizeF(800, 600)
                                            << QRectF(0, 0, 96, 96);
        QTest::addRow("beyond one") << 3.0 << 2.0 << TableShape::square << QSizeF(800, 600)
                                    << QRectF(704, 504, 96, 96);
        // Here the room left is negative, 150 - 210 = -60. The lower limit of 0 has to win,
        // otherwise the block would start left of the area. The other direction is placed as
        // usual: 0.5 * 600 = 300.
        QTest::addRow("area narrower than a long table") << 0.8 << 0.5 << TableShape::long_ << QSizeF(150, 600)
                                                         << QRectF(0, 300, 210, 96);
        // The same case for the height: 40 - 96 = -56, so y becomes 0 while x stays at 0.5 * 800 =
        // 400.
        QTest::addRow("area lower than the table") << 0.5 << 0.9 << TableShape::round << QSizeF(800, 40)
                                                   << QRectF(400, 0, 96, 96);
        // An area of zero size still gives a valid rectangle of full block size.
        QTest::addRow("area not laid out yet") << 0.5 << 0.5 << TableShape::square << QSizeF(0, 0)
                                               << QRectF(0, 0, 96, 96);
        // Both values fall back to 0. Infinity is not taken as "far beyond the edge", which would
        // have given y = 504 as in the row above for large fractions.
        QTest::addRow("position not a number") << qQNaN() << qInf() << TableShape::square << QSizeF(800, 600)
                                               << QRectF(0, 0, 96, 96);
    }

    void placement()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(TableShape, shape);
        QFETCH(QSizeF, area);
        QFETCH(QRectF, rect);
        QCOMPARE(tableRect(x, y, shape, area), rect);
        TableInfo table;
        table.x = x;
        table.y = y;
        table.shape = shape;
        // The overload that takes a table must agree with the one that takes loose values, so each
        // row runs through both.
        QCOMPARE(tableRect(table, area), rect);
    }

    void barCounter()
    {
        // The counter ends at 660 + 280 = 940, which leaves 60 to the right edge of the area.
        QCOMPARE(barCounterRect(QSizeF(1000, 500)), QRectF(660, 200, 280, 12));
        // The caption shares the counter's left edge and starts 4 below its lower edge: 200 + 12 +
        // 4 = 216.
        QCOMPARE(barCounterCaption(QSizeF(1000, 500)), QPointF(660, 216));
    }

    void colours_data()
    {
        QTest::addColumn<TableState>("state");
        QTest::addColumn<uint>("argb");
        QTest::addColumn<QString>("label");
        // The colours are compared as alpha, red, green, blue; the leading FF means fully opaque.
        QTest::addRow("free") << TableState::free << 0xFF3DB24Bu << "Free";
        QTest::addRow("busy") << TableState::busy << 0xFFE53935u << "Busy";
        QTest::addRow("reserved") << TableState::reserved << 0xFFFB8C00u << "Reserved";
    }

    void colours()
    {
        QFETCH(TableState, state);
        QFETCH(uint, argb);
        QFETCH(QString, label);
        QCOMPARE(tableColor(state).rgba(), argb);
        QCOMPARE(tableStateLabel(state), label);
    }

    // What a block shows: a stool its name only; others their seats, and an amount when one is open.
    void blockContent_data()
    {
        QTest::addColumn<TableShape>("shape");
        QTest::addColumn<double>("openTotal");
        QTest::addColumn<bool>("seats");
        QTest::addColumn<bool>("amount");
        QTest::addRow("busy square with an amount") << TableShape::square << 46.5 << true << true;
        QTest::addRow("free table, nothing open") << TableShape::round << 0.0 << true << false;
        QTest::addRow("long table") << TableShape::long_ << 12.0 << true << true;
        // The shape decides before the amount does: a stool with 6.20 open still shows neither
        // seats nor amount.
        QTest::addRow("stool with an amount") << TableShape::stool << 6.2 << false << false;
        QTest::addRow("stool, nothing open") << TableShape::stool << 0.0 << false << false;
        // An amount is shown only above zero, so a negative total hides it just as 0 does; the
        // seats are not affected.
        QTest::addRow("negative amount") << TableShape::square << -3.0 << true << false;
    }

    void blockContent()
    {
        QFETCH(TableShape, shape);
        QFETCH(double, openTotal);
        QFETCH(bool, seats);
        QFETCH(bool, amount);
        TableInfo table;
        table.shape = shape;
        table.openTotal = openTotal;
        QCOMPARE(showsSeats(table), seats);
        QCOMPARE(showsOpenTotal(table), amount);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("seats");
        QTest::addColumn<QString>("toast");
        QTest::addRow("en") << "en" << "Floor: Ground Floor" << "4 seats" << "Table T4";
        // Only the fixed words are translated. The floor name, the table name and the digit 4
        // appear the same in all three languages.
        QTest::addRow("fa") << "fa" << QStringLiteral("طبقه: Ground Floor") << QStringLiteral("4 صندلی")
                            << QStringLiteral("میز T4");
        QTest::addRow("ar") << "ar" << QStringLiteral("الطابق: Ground Floor") << QStringLiteral("4 مقاعد")
                            << QStringLiteral("طاولة T4");
    }

    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, heading);
        QFETCH(QString, seats);
        QFETCH(QString, toast);
        Strings::setCurrentLocale(locale);
        // Left at its defaults, this table supplies the "Ground Floor" that the expected headings
        // contain.
        TableInfo ground;
        TableInfo garden;
        garden.floor = QStringLiteral("Garden");
        // Only the first table's floor is named.
        QCOMPARE(floorHeading({ground, garden}), heading);
        QCOMPARE(seatsText(4), seats);
        QCOMPARE(tableChosenText(QStringLiteral("T4")), toast);
    }

    // Without tables there is no first floor to name, so the heading is empty instead of a bare
    // "Floor:".
    void headingWithoutTables() { QCOMPARE(floorHeading({}), QString()); }

    void emptyText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<SessionMode>("mode");
        QTest::addColumn<QString>("text");
        // One constant serves all locales, because this text stays in English whatever the
        // language; the demo text is translated.
        const QString server = QStringLiteral("No floor plan on the server yet (OLVENTO endpoint GetFloorPlan).");
        QTest::addRow("demo, en") << "en" << SessionMode::demo << "No items yet";
        QTest::addRow("demo, fa") << "fa" << SessionMode::demo << QStringLiteral("هنوز موردی وجود ندارد");
        QTest::addRow("server, en") << "en" << SessionMode::haldor << server;
        QTest::addRow("server, fa") << "fa" << SessionMode::haldor << server;
        QTest::addRow("server, ar") << "ar" << SessionMode::haldor << server;
        // Signed out gives the same text as the server mode, so only the demo mode is treated
        // differently here.
        QTest::addRow("signed out") << "en" << SessionMode::signedOut << server;
    }

    void emptyText()
    {
        QFETCH(QString, locale);
        QFETCH(SessionMode, mode);
        QFETCH(QString, text);
        Strings::setCurrentLocale(locale);
        QCOMPARE(emptyFloorText(mode), text);
    }
};

// Colours and rectangles are plain values that need no window system, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestTablesLogic)
#include "tst_tables_logic.moc"
