#pragma once

#include <QString>

#include <memory>

// Asked before a dump is written; false: write none (the process still dies).
using CrashFilter = bool (*)(void* context);
// Told after a dump: the folder, the dump's file name without ".dmp", the
// context and whether writing succeeded. Runs inside the signal handler, so
// it may only make async-signal-safe calls.
using MinidumpCallback = bool (*)(const char* dumpDir, const char* dumpId, void* context, bool succeeded);

// The record handed over as context when a dump callback is wanted.
struct SCrashCallback
{
    MinidumpCallback callback = nullptr;
    void* context = nullptr;
};

class CrashDumpWriter;

// The process-wide crash handler: an alternate signal stack on every thread
// (ThreadSignalStack) and handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT. Each fatal signal writes one
// text dump (signal, fault address, registers, backtrace, threads, memory
// map) into the folder, then the signal's default action is restored and the
// signal raised again, so the process dies with it as it would have.
class CCrashHandler
{
public:
    CCrashHandler() = default;
    ~CCrashHandler(); // restores the handlers and the signal stack it replaced
    CCrashHandler(const CCrashHandler&) = delete;
    CCrashHandler& operator=(const CCrashHandler&) = delete;

    // False when the folder name is too long or the handlers could not be set.
    bool createHandler(const QString& dumpDir, CrashFilter filter, MinidumpCallback minidumpCallback,
                       void* context);

private:
    std::unique_ptr<CrashDumpWriter> m_handler;
    std::unique_ptr<SCrashCallback> m_callback; // null when no callback is given
};

// Replaces the current handler (if any) by one that dumps into dumpDir: the
// new one is made first, then the old one deleted. Call on the main thread
// at start-up; threads started later get their alternate stacks as they
// start. False: the new handler could not be made (the old one stays).
bool installCrashHandler(const QString& dumpDir, CrashFilter filter = nullptr,
                         MinidumpCallback minidumpCallback = nullptr, void* context = nullptr);
// Removes the current handler; the signals get their earlier actions back.
void uninstallCrashHandler();
