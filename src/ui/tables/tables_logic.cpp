/*
 * Holds the tables screen's geometry, colours and texts as free functions that keep no state,
 * which TablesModel and its list model call. Positions arrive as fractions of the floor area and
 * become pixel rectangles: tableSize gives the block, and placeAlong then fits it along each side
 * separately.
 */
#include "tables_logic.h"

#include "l10n/strings.h"
#include "ui/theme.h"

#include <algorithm>
#include <cmath>

TableSize tableSize(TableShape shape)
{
    switch (shape) {
    case TableShape::round:
        return {96, 96, 48};
    case TableShape::square:
        return {96, 96, 16};
    case TableShape::long_:
        return {210, 96, 16};
    case TableShape::stool:
        return {60, 60, 30};
    }
    // A value outside the enumerators gets the square block.
    return {96, 96, 16};
}

double placeAlong(double fraction, double extent, double size)
{
    const double room = extent - size;
    // Not laid out yet, narrower than the block, or a position that is not a number: the start.
    if (!std::isfinite(fraction) || !std::isfinite(room) || room <= 0)
        return 0;
    // The fraction applies to the whole side, not to the room left over, and only then is the
    // result limited. For a 96 wide block on a side of 1000, 0.5 gives 500, while 0.95 gives 950
    // and is pulled back to 904. The check above also keeps the upper bound above 0, as std::clamp
    // needs.
    return std::clamp(fraction * extent, 0.0, room);
}

QRectF tableRect(double x, double y, TableShape shape, QSizeF area)
{
    const TableSize size = tableSize(shape);
    return {placeAlong(x, area.width(), size.width), placeAlong(y, area.height(), size.height), size.width,
            size.height};
}

QRectF tableRect(const TableInfo &table, QSizeF area)
{
    return tableRect(table.x, table.y, table.shape, area);
}

QRectF barCounterRect(QSizeF area)
{
    // On an area of 1000 × 600 the bar starts at (660, 240) and is 280 wide, ending at 940.
    return {0.66 * area.width(), 0.4 * area.height(), 0.28 * area.width(), 12};
}

QPointF barCounterCaption(QSizeF area)
{
    // The bar is 12 high, so the offset of 16 leaves a gap of 4.
    return {0.66 * area.width(), 0.4 * area.height() + 16};
}

QColor tableColor(TableState state)
{
    switch (state) {
    case TableState::free:
        return Theme::green();
    case TableState::busy:
        return Theme::red();
    case TableState::reserved:
        return Theme::orange();
    }
    return Theme::grey();
}

QString tableStateLabel(TableState state)
{
    switch (state) {
    case TableState::free:
        return QStringLiteral("Free");
    case TableState::busy:
        return QStringLiteral("Busy");
    case TableState::reserved:
        return QStringLiteral("Reserved");
    }
    return {};
}

QString floorHeading(const QList<TableInfo> &tables)
{
    if (tables.isEmpty())
        return {};
    return Strings::t(QStringLiteral("Floor")) + QStringLiteral(": ") + tables.first().floor;
}

QString seatsText(int seats)
{
    return QString::number(seats) + QLatin1Char(' ') + Strings::t(QStringLiteral("seats"));
}

bool showsSeats(const TableInfo &table)
{
    return table.shape != TableShape::stool;
}

bool showsOpenTotal(const TableInfo &table)
{
    // A stool's open amount stays hidden even when it is above 0.
    return table.shape != TableShape::stool && table.openTotal > 0;
}

QString emptyFloorText(SessionMode mode)
{
    // Signed out counts as not being in the demo and gets the server note.
    if (mode == SessionMode::demo)
        return Strings::t(QStringLiteral("No items yet"));
    return QStringLiteral("No floor plan on the server yet (OLVENTO endpoint GetFloorPlan).");
}

QString tableChosenText(const QString &name)
{
    return Strings::t(QStringLiteral("Table")) + QLatin1Char(' ') + name;
}
