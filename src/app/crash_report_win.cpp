#include "crash_report_platform.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <windows.h>
// dbghelp.h needs windows.h first.
#include <dbghelp.h>

namespace {

// The status an MSVC-built program's abort() ends with (a fail-fast of kind "fatal app exit"):
// Windows, its error reporting and QProcess all count it as a crash. The C runtime's own abort()
// and Qt's fatal-error path end with ordinary exit codes, which look like a normal end.
constexpr UINT crashExitCode = 0xC0000409;

QtMessageHandler previousMessageHandler = nullptr;

const char *causeOf(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "invalid memory access (EXCEPTION_ACCESS_VIOLATION)";
    case EXCEPTION_IN_PAGE_ERROR: return "memory page could not be read (EXCEPTION_IN_PAGE_ERROR)";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow (EXCEPTION_STACK_OVERFLOW)";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction (EXCEPTION_ILLEGAL_INSTRUCTION)";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction (EXCEPTION_PRIV_INSTRUCTION)";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero (EXCEPTION_INT_DIVIDE_BY_ZERO)";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "division by zero (EXCEPTION_FLT_DIVIDE_BY_ZERO)";
    case EXCEPTION_DATATYPE_MISALIGNMENT: return "misaligned access (EXCEPTION_DATATYPE_MISALIGNMENT)";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded (EXCEPTION_ARRAY_BOUNDS_EXCEEDED)";
    default: return "unhandled exception";
    }
}

// A dump of the process's threads and stacks beside the text report, for a debugger. Without the
// exception's record the dump shows where the dump was taken, which for an abort is where it failed.
void writeDump(EXCEPTION_POINTERS *exception)
{
    // Once: an uncaught exception writes its report from the terminate handler, then aborts here.
    static std::atomic<bool> written{false};
    if (written.exchange(true))
        return;
    const HANDLE file = CreateFileW(CrashReport::detail::dumpFile().c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    MINIDUMP_EXCEPTION_INFORMATION info{};
    info.ThreadId = GetCurrentThreadId();
    info.ExceptionPointers = exception;
    info.ClientPointers = FALSE;
    const auto kind = static_cast<MINIDUMP_TYPE>(MiniDumpWithIndirectlyReferencedMemory | MiniDumpWithThreadInfo);
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, kind, exception ? &info : nullptr,
                      nullptr, nullptr);
    CloseHandle(file);
}

[[noreturn]] void endAsCrash()
{
    TerminateProcess(GetCurrentProcess(), crashExitCode);
    // TerminateProcess does not return for the current process; should it, leave anyway.
    std::_Exit(int(crashExitCode));
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS *exception)
{
    if (CrashReport::detail::writeReport(causeOf(exception->ExceptionRecord->ExceptionCode)))
        writeDump(exception);
    // Ends the process with the exception's code, without the system's "stopped working" box,
    // which nobody at a counter should have to close; the dump is already written.
    return EXCEPTION_EXECUTE_HANDLER;
}

// abort(), also after an uncaught exception: the C runtime raises SIGABRT and then ends the
// process with exit code 3, as a normal exit.
extern "C" void onAbort(int)
{
    CrashReport::detail::writeReport("abort (SIGABRT)");
    writeDump(nullptr);
    endAsCrash();
}

// A fatal Qt error raises no signal on Windows: Qt ends the process straight after the message
// handler returns. The report is written here, once the message is in the log.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    if (type != QtFatalMsg)
        return;
    static std::array<char, 512> cause{};
    static constexpr char prefix[] = "fatal error: ";
    const QByteArray text = message.toUtf8();
    const std::size_t size = std::min<std::size_t>(std::size_t(text.size()), cause.size() - sizeof prefix);
    std::memcpy(cause.data(), prefix, sizeof prefix - 1);
    std::memcpy(cause.data() + sizeof prefix - 1, text.constData(), size);
    cause[sizeof prefix - 1 + size] = '\0';
    if (CrashReport::detail::writeReport(cause.data()))
        writeDump(nullptr);
    endAsCrash();
}

} // namespace

namespace CrashReport::detail {

void installFaultHandlers()
{
    SetUnhandledExceptionFilter(onUnhandledException);
    std::signal(SIGABRT, onAbort);
    previousMessageHandler = qInstallMessageHandler(onMessage);
}

} // namespace CrashReport::detail
