#pragma once

#include "log_file.h"

#include <QStringList>
#include <cstddef>
#include <ostream>

// The terminal's log output: every message still goes to Qt's usual output (the terminal, the
// system journal, the debugger), the most recent lines are also kept in memory so a crash report
// can say what happened just before, and, once writeToFile is called, every line goes to a log
// file as well (a Windows GUI program has no console to print to).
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

// Where the log files go unless told otherwise: "logs" in the application's per-user data folder
// (on Windows under %LOCALAPPDATA%, never the roaming profile).
QString defaultFolder();

// Starts writing every line to <folder>/<baseName>.log as well (see LogFile), beginning with the
// recent lines kept so far, so the start-up before the file was known is in it too. A second call
// moves to the new file. Returns the file's path.
QString writeToFile(const QString &folder, const QString &baseName, LogFile::Limits limits = {});

// Stops writing to the file.
void stopWritingToFile();

// The file the lines go to; empty before writeToFile.
QString filePath();

// The last `count` lines, oldest first: from the log file and the files set aside before it once
// writeToFile has been called, else the recent lines kept in memory.
QStringList lastLines(int count);

// The line kept for one message: UTC time, severity letter, category and text.
QString formatLine(QtMsgType type, const char *category, const QString &message);

} // namespace Logging
