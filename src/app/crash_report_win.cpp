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
#include <filesystem>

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

// The memory dump is written by a thread of its own, started with the handlers and waiting for a
// fault. MiniDumpWriteDump called from the faulting thread itself is unreliable: that thread may
// have little stack left, hold the heap's or the loader's lock, and the function suspends every
// other thread while it reads this one's stack. The faulting thread hands over its exception and
// waits until the dump is done.
struct DumpRequest
{
    EXCEPTION_POINTERS *exception = nullptr;
    DWORD threadId = 0;
};

struct DumpWatcher
{
    HANDLE requested = nullptr; // set by the failing thread once `request` is filled in
    HANDLE written = nullptr;   // set by the watcher when the dump is closed
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    DumpRequest request;
};

DumpWatcher watcher;

// Long enough for a dump of a large process on a slow disk; short enough that a watcher which
// cannot finish never keeps a dead terminal on the screen.
constexpr DWORD dumpWaitMs = 60000;

// Writes the dump of the request into the dump file; an attempt that fails leaves no file behind,
// so support never opens an empty dump.
void writeDumpFile(const DumpRequest &request)
{
    const std::filesystem::path &path = CrashReport::detail::dumpFile();
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    MINIDUMP_EXCEPTION_INFORMATION info{};
    info.ThreadId = request.threadId;
    info.ExceptionPointers = request.exception;
    // The pointers are this process's own, not another's.
    info.ClientPointers = FALSE;
    const auto kind = static_cast<MINIDUMP_TYPE>(MiniDumpWithIndirectlyReferencedMemory | MiniDumpWithThreadInfo);
    const BOOL done = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, kind,
                                        request.exception ? &info : nullptr, nullptr, nullptr);
    CloseHandle(file);
    if (!done)
        DeleteFileW(path.c_str());
}

DWORD WINAPI watchForFaults(void *)
{
    if (WaitForSingleObject(watcher.requested, INFINITE) == WAIT_OBJECT_0) {
        writeDumpFile(watcher.request);
        SetEvent(watcher.written);
    }
    return 0;
}

void startDumpWatcher()
{
    watcher.requested = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    watcher.written = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (watcher.requested && watcher.written)
        watcher.thread = CreateThread(nullptr, 0, watchForFaults, nullptr, 0, &watcher.threadId);
}

// A dump of the process's threads and stacks beside the text report, for a debugger. Without the
// exception's record (an abort, a fatal Qt error) the record is made up here from the current
// context, so the dump still opens at the thread that failed and where it failed.
void writeDump(EXCEPTION_POINTERS *exception)
{
    // Once: an uncaught exception writes its report from the terminate handler, then aborts here.
    static std::atomic<bool> written{false};
    if (written.exchange(true))
        return;
    static CONTEXT context;
    static EXCEPTION_RECORD record;
    static EXCEPTION_POINTERS madeUp;
    if (!exception) {
        RtlCaptureContext(&context);
        record = EXCEPTION_RECORD{};
        record.ExceptionCode = STATUS_NONCONTINUABLE_EXCEPTION;
        record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
#if defined(_M_X64) || defined(__x86_64__)
        record.ExceptionAddress = reinterpret_cast<void *>(context.Rip);
#endif
        madeUp.ExceptionRecord = &record;
        madeUp.ContextRecord = &context;
        exception = &madeUp;
    }
    const DumpRequest request{exception, GetCurrentThreadId()};
    // Without a watcher (it could not be started, or it is the thread that failed) the failing
    // thread tries itself.
    if (!watcher.thread || request.threadId == watcher.threadId) {
        writeDumpFile(request);
        return;
    }
    watcher.request = request;
    SetEvent(watcher.requested);
    WaitForSingleObject(watcher.written, dumpWaitMs);
}

[[noreturn]] void endAsCrash()
{
    TerminateProcess(GetCurrentProcess(), crashExitCode);
    // TerminateProcess does not return for the current process; should it, leave anyway.
    std::_Exit(int(crashExitCode));
}

// The thread whose fault is being reported.
std::atomic<DWORD> reportingThread{0};

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS *exception)
{
    const DWORD self = GetCurrentThreadId();
    DWORD none = 0;
    if (!reportingThread.compare_exchange_strong(none, self) && none != self) {
        // Another thread faulted first and is writing its report and dump; ending the process
        // from here would cut them off. That thread ends the process when it is done.
        Sleep(dumpWaitMs);
    } else if (CrashReport::detail::writeReport(causeOf(exception->ExceptionRecord->ExceptionCode))) {
        writeDump(exception);
    }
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
    startDumpWatcher();
    SetUnhandledExceptionFilter(onUnhandledException);
    std::signal(SIGABRT, onAbort);
    previousMessageHandler = qInstallMessageHandler(onMessage);
}

} // namespace CrashReport::detail
