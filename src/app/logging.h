#pragma once

#include <QStringList>
#include <cstddef>
#include <ostream>

// The terminal's log output: every message still goes to Qt's usual output (the terminal, the
// system journal, the debugger), and the most recent lines are also kept in memory so a crash report
// can say what happened just before.
namespace Logging {

// How many recent lines are kept, and the longest line kept whole (in UTF-8 bytes).
inline constexpr std::size_t recentLineCount = 40;
inline constexpr std::size_t recentLineBytes = 400;

// Starts keeping recent lines. Safe to call more than once; later calls do nothing.
void install();

// The recent lines, oldest first.
QStringList recentLines();

// Writes the recent lines, oldest first, one per line. Meant for the crash handler: it neither
// allocates nor waits for a lock, so it cannot hang on a lock the crashed thread was holding.
void writeRecentLines(std::ostream &out);

// The line kept for one message: UTC time, severity letter, category and text.
QString formatLine(QtMsgType type, const char *category, const QString &message);

} // namespace Logging
