#pragma once

#include <filesystem>

// What the crash report's common part offers the platform's fault handlers, and what each platform
// provides (crash_report_posix.cpp, crash_report_win.cpp).
namespace CrashReport::detail {

// Writes the text report once. Returns false when a report is already being written (a second fault
// inside the first, or the abort that follows an uncaught exception), so the caller adds nothing.
bool writeReport(const char *cause);

// Where a memory dump of this run goes, beside the pending report.
const std::filesystem::path &dumpFile();

// Catches the platform's faults and ends the process as a crash after writing the report.
void installFaultHandlers();

} // namespace CrashReport::detail
