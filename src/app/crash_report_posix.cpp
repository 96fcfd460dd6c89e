#include "crash_report_platform.h"

#include <csignal>

namespace {

const char *causeOf(int signal)
{
    switch (signal) {
    case SIGSEGV: return "invalid memory access (SIGSEGV)";
    case SIGABRT: return "abort (SIGABRT)";
    case SIGFPE: return "arithmetic fault (SIGFPE)";
    case SIGILL: return "illegal instruction (SIGILL)";
    default: return "fatal signal";
    }
}

extern "C" void onFatalSignal(int signal)
{
    // A fault inside the report itself, and the signal raised again below, end the program as the
    // system would have without us, so the system's own crash handling still sees it. A fatal Qt
    // error aborts, so it arrives here too.
    std::signal(signal, SIG_DFL);
    CrashReport::detail::writeReport(causeOf(signal));
    std::raise(signal);
}

} // namespace

namespace CrashReport::detail {

void installFaultHandlers()
{
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL})
        std::signal(signal, onFatalSignal);
}

} // namespace CrashReport::detail
