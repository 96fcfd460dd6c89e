#pragma once

// The rules of the tables screen that need no screen: the size and place of every table on the
// floor area, the bar counter, the colours by state and the texts the screen builds.

#include "domain/models.h"
#include "state/session_data.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A table's block by its shape: round 96 × 96 (a circle), square 96 × 96, long 210 × 96, stool
// 60 × 60 (a small circle).
struct TableSize
{
    double width = 0;
    double height = 0;
    double radius = 0;
};
TableSize tableSize(TableShape shape);

// Where a block of `size` starts along one side of the floor area `extent` long: the fraction of
// the side, kept within 0 ... extent - size so it never sticks out past the far edge. Where the
// area is shorter than the block (nothing fits) or the fraction is not a number, the block starts
// at 0.
double placeAlong(double fraction, double extent, double size);
// A table's block on a floor area, measured from the area's left and top edges in every language.
QRectF tableRect(double x, double y, TableShape shape, QSizeF area);
QRectF tableRect(const TableInfo &table, QSizeF area);

// The bar counter: from 0.66 of the width, at 0.4 of the height, 0.28 of the width wide, 12 high.
QRectF barCounterRect(QSizeF area);
// Where its caption starts: under the bar, 16 below its top.
QPointF barCounterCaption(QSizeF area);

// Free green, busy red, reserved orange: the blocks and the legend.
QColor tableColor(TableState state);
// "Free", "Busy", "Reserved" (English, for translating).
QString tableStateLabel(TableState state);

// The floor heading, translated: "Floor: " and the floor of the first table; empty without tables.
QString floorHeading(const QList<TableInfo> &tables);
// "4 seats", translated.
QString seatsText(int seats);
// A stool shows its name only; other tables show their open amount when there is one.
bool showsSeats(const TableInfo &table);
bool showsOpenTotal(const TableInfo &table);
// The message in place of an empty floor plan: "No items yet" (translated) in the demo; otherwise
// a note, in English, that the server has no floor plan.
QString emptyFloorText(SessionMode mode);
// The toast after a table is chosen, translated: "Table T4".
QString tableChosenText(const QString &name);
