#pragma once

#include <csignal>
#include <cstddef>

// The signal-handler side of CCrashHandler. At most one is active: install()
// makes it the one the handler writes through (taking over from one still
// installed, so no crash goes unwritten in between) and uninstall() (also
// run by the destructor) gives the signals back the actions they had before
// any writer, unless a newer writer has taken them over.
//
// Everything the handler uses is prepared here beforehand (the folder as
// bytes, the alternate stacks, a first backtrace call that loads the
// unwinder), so inside the handler only async-signal-safe calls run. The
// first thread that faults writes the dump; one that faults meanwhile waits
// for it. The other threads are asked for their backtraces with a real-time
// signal and answered with a short wait each.
class CrashDumpWriter
{
public:
    using Filter = bool (*)(void* context);
    using Callback = bool (*)(const char* dumpDir, const char* dumpId, void* context, bool succeeded);

    CrashDumpWriter() = default;
    ~CrashDumpWriter();
    CrashDumpWriter(const CrashDumpWriter&) = delete;
    CrashDumpWriter& operator=(const CrashDumpWriter&) = delete;

    // dumpDir: UTF-8 bytes of the folder, without a trailing "/".
    bool install(const char* dumpDir, Filter filter, Callback callback, void* context);
    void uninstall();

    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    static constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
    static constexpr std::size_t kMaxDir = 3072;

private:
    static void onSignal(int signal, siginfo_t* info, void* context);
    void writeDump(int signal, const siginfo_t* info, const void* ucontext);

    char m_dir[kMaxDir] = {};
    Filter m_filter = nullptr;
    Callback m_callback = nullptr;
    void* m_context = nullptr;

    bool m_installed = false;
    struct sigaction m_previous[kSignalCount] = {};
    struct sigaction m_previousThreadAction = {};
    bool m_replacedThreadSignal = false;
};
