#include "CrashDumpWriter.h"

#include "ThreadSignalStack.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

std::atomic<CrashDumpWriter*> g_active{nullptr};
// The thread id of the first thread that entered the handler, which writes
// the one dump. Another thread that faults meanwhile waits for it (the
// writer's death ends the process); a fault inside the writer just dies.
std::atomic<long> g_writer{0};
// How long a second faulting thread waits for the writer at most, should
// the writer itself hang.
constexpr int kWriterWaitMs = 20000;

constexpr int kMaxFrames = 128;

// Asking the other threads for their backtraces: the crashing thread names
// one thread at a time and waits a short while for it to write its frames.
int g_threadSignal = 0;
std::atomic<int> g_threadFd{-1};
std::atomic<long> g_threadTarget{0};
std::atomic<int> g_threadDone{0};
constexpr int kThreadWaitMs = 100;     // for one thread
constexpr int kAllThreadsWaitMs = 1500; // for all of them together

// Text output into a file descriptor with nothing but write(2): no malloc,
// no stdio, no locale.
class SafeOut
{
public:
    explicit SafeOut(int fd) : m_fd(fd) {}
    ~SafeOut() { flush(); }

    SafeOut& text(const char* s)
    {
        while (*s)
            put(*s++);
        return *this;
    }
    SafeOut& dec(long long value)
    {
        char digits[24];
        int n = 0;
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude && n < 24);
        if (value < 0)
            put('-');
        while (n)
            put(digits[--n]);
        return *this;
    }
    SafeOut& hex(unsigned long long value)
    {
        static const char kDigits[] = "0123456789abcdef";
        text("0x");
        for (int shift = 60; shift >= 0; shift -= 4)
            put(kDigits[(value >> shift) & 0xf]);
        return *this;
    }
    void flush()
    {
        std::size_t done = 0;
        while (done < m_used) {
            const ssize_t n = ::write(m_fd, m_buffer + done, m_used - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        m_used = 0;
    }

private:
    void put(char c)
    {
        if (m_used == sizeof(m_buffer))
            flush();
        m_buffer[m_used++] = c;
    }

    int m_fd;
    char m_buffer[512];
    std::size_t m_used = 0;
};

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Appends src to dst (capacity size) and keeps it terminated.
void append(char* dst, std::size_t size, const char* src)
{
    std::size_t used = std::strlen(dst);
    while (*src && used + 1 < size)
        dst[used++] = *src++;
    dst[used] = '\0';
}

void appendNumber(char* dst, std::size_t size, unsigned long long value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 23);
    char text[24];
    int i = 0;
    while (n)
        text[i++] = digits[--n];
    text[i] = '\0';
    append(dst, size, text);
}

// Copies a small /proc file into the dump.
void copyFile(SafeOut& out, const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.text("(").text(path).text(" could not be read)\n");
        return;
    }
    out.flush();
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c[2] = {chunk[i], '\0'};
            out.text(c);
        }
    }
    ::close(fd);
}

void writeRegisters(SafeOut& out, const void* context)
{
    out.text("\nregisters:\n");
    if (!context) {
        out.text("  (none)\n");
        return;
    }
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    struct Named { const char* name; int index; };
    static const Named kRegisters[] = {
        {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
        {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
        {"r9", REG_R9}, {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
        {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}, {"err", REG_ERR}, {"trapno", REG_TRAPNO},
        {"cr2", REG_CR2},
    };
    for (const Named& reg : kRegisters)
        out.text("  ").text(reg.name).text(" ").hex(static_cast<unsigned long long>(uc->uc_mcontext.gregs[reg.index])).text("\n");
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i)
        out.text("  x").dec(i).text(" ").hex(uc->uc_mcontext.regs[i]).text("\n");
    out.text("  sp ").hex(uc->uc_mcontext.sp).text("\n");
    out.text("  pc ").hex(uc->uc_mcontext.pc).text("\n");
    out.text("  pstate ").hex(uc->uc_mcontext.pstate).text("\n");
#else
    (void)uc;
    out.text("  (not recorded on this architecture)\n");
#endif
}

void onThreadSignal(int, siginfo_t*, void*)
{
    const int savedErrno = errno;
    const long self = ::syscall(SYS_gettid);
    const int fd = g_threadFd.load();
    if (fd >= 0 && g_threadTarget.load() == self) {
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        g_threadDone.store(1);
    }
    errno = savedErrno;
}

long parseNumber(const char* text)
{
    long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

// Whether thread tid blocks signal, from the "SigBlk:" line of its status
// (threads of the graphics driver block every signal).
bool threadBlocks(const char* tid, int signal)
{
    char path[64] = "/proc/self/task/";
    append(path, sizeof(path), tid);
    append(path, sizeof(path), "/status");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char status[4096];
    ssize_t size = 0;
    for (ssize_t n; size < static_cast<ssize_t>(sizeof(status)) - 1
         && (n = ::read(fd, status + size, sizeof(status) - 1 - static_cast<std::size_t>(size))) > 0;)
        size += n;
    ::close(fd);
    status[size > 0 ? size : 0] = '\0';
    const char* line = std::strstr(status, "SigBlk:");
    if (!line)
        return false;
    line += 7;
    while (*line == ' ' || *line == '\t')
        ++line;
    unsigned long long mask = 0;
    for (; *line; ++line) {
        const char c = *line;
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        if (digit < 0)
            break;
        mask = (mask << 4) | static_cast<unsigned long long>(digit);
    }
    return signal >= 1 && signal <= 64 && (mask >> (signal - 1)) & 1ULL;
}

// Asks thread tid for its backtrace; a thread that blocks the signal, or
// does not answer in time (it waits on a lock the crash left taken), is
// skipped. budgetMs is what is left of the wait for all threads.
void writeThreadBacktrace(SafeOut& out, int fd, const char* name, int& budgetMs)
{
    if (!g_threadSignal)
        return;
    if (threadBlocks(name, g_threadSignal)) {
        out.text("  (blocks signals: no backtrace)\n");
        return;
    }
    if (budgetMs <= 0) {
        out.text("  (not asked: time is up)\n");
        return;
    }
    const long tid = parseNumber(name);
    out.text("  backtrace of thread ").dec(tid).text(":\n");
    out.flush();
    g_threadDone.store(0);
    g_threadFd.store(fd);
    g_threadTarget.store(tid);
    if (::syscall(SYS_tgkill, ::getpid(), tid, g_threadSignal) == 0) {
        const timespec pause = {0, 1000000};
        for (int waited = 0; waited < kThreadWaitMs && budgetMs > 0 && !g_threadDone.load(); ++waited, --budgetMs)
            ::nanosleep(&pause, nullptr);
    }
    g_threadTarget.store(0);
    if (!g_threadDone.load())
        out.text("  (no answer)\n");
}

// Each thread: its id and name, then its backtrace where it answers.
void writeThreads(SafeOut& out, int fd, long crashingThread)
{
    out.text("\nthreads (id, name):\n");
    const int dir = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        out.text("  (/proc/self/task could not be read)\n");
        return;
    }
    int budgetMs = kAllThreadsWaitMs;
    alignas(8) char entries[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, entries, sizeof(entries));
        if (n <= 0)
            break;
        for (long offset = 0; offset < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + offset);
            offset += entry->d_reclen;
            if (entry->d_name[0] == '.')
                continue;
            char path[64] = "/proc/self/task/";
            append(path, sizeof(path), entry->d_name);
            append(path, sizeof(path), "/comm");
            out.text("  ").text(entry->d_name).text(" ");
            copyFile(out, path);
            if (parseNumber(entry->d_name) == crashingThread)
                out.text("  ^ crashed\n");
            else
                writeThreadBacktrace(out, fd, entry->d_name, budgetMs);
        }
    }
    ::close(dir);
}

} // namespace

CrashDumpWriter::~CrashDumpWriter()
{
    uninstall();
}

bool CrashDumpWriter::install(const char* dumpDir, Filter filter, Callback callback, void* context)
{
    if (m_installed || !dumpDir || std::strlen(dumpDir) + 64 >= kMaxDir)
        return false;
    std::strcpy(m_dir, dumpDir);
    m_filter = filter;
    m_callback = callback;
    m_context = context;

    // The first backtrace() loads the unwinder (and allocates); do it now.
    void* frames[4];
    (void)::backtrace(frames, 4);

    // A stack overflow leaves no stack to run the handler on: this thread
    // gets its own here, every later thread when it starts.
    ThreadSignalStack::giveThisThread();

    // A writer still in place is replaced, not removed first: its signals'
    // earlier actions become ours to give back, and until the switch below
    // a crash is still written through it.
    CrashDumpWriter* before = g_active.load();
    struct sigaction action = {};
    action.sa_sigaction = &CrashDumpWriter::onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    struct sigaction replaced[kSignalCount] = {};
    g_active.store(this);
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kSignals[i], &action, &replaced[i]) != 0) {
            for (std::size_t j = 0; j < i; ++j)
                ::sigaction(kSignals[j], &replaced[j], nullptr);
            g_active.store(before);
            return false;
        }
    }
    for (std::size_t i = 0; i < kSignalCount; ++i)
        m_previous[i] = before && replaced[i].sa_sigaction == &CrashDumpWriter::onSignal ? before->m_previous[i]
                                                                                          : replaced[i];
    if (before && before->m_replacedThreadSignal) {
        // The same real-time signal and handler: taken over as it is.
        m_previousThreadAction = before->m_previousThreadAction;
        m_replacedThreadSignal = true;
        before->m_replacedThreadSignal = false;
        m_installed = true;
        return true;
    }
    // A real-time signal of its own (glibc keeps the first few) asks the
    // other threads for their backtraces; nothing else in the program uses it.
    g_threadSignal = SIGRTMIN + 7 <= SIGRTMAX ? SIGRTMIN + 7 : 0;
    if (g_threadSignal) {
        struct sigaction ask = {};
        ask.sa_sigaction = &onThreadSignal;
        ask.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ask.sa_mask);
        m_replacedThreadSignal = ::sigaction(g_threadSignal, &ask, &m_previousThreadAction) == 0;
        if (!m_replacedThreadSignal)
            g_threadSignal = 0;
    }
    m_installed = true;
    return true;
}

void CrashDumpWriter::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    CrashDumpWriter* self = this;
    // Replaced by a newer writer: the signals are its to give back.
    if (!g_active.compare_exchange_strong(self, nullptr))
        return;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    if (m_replacedThreadSignal) {
        ::sigaction(g_threadSignal, &m_previousThreadAction, nullptr);
        g_threadSignal = 0;
        m_replacedThreadSignal = false;
    }
}

void CrashDumpWriter::onSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const long self = ::syscall(SYS_gettid);
    long writer = 0;
    if (g_writer.compare_exchange_strong(writer, self)) {
        if (CrashDumpWriter* active = g_active.load())
            active->writeDump(signal, info, context);
    } else if (writer != self) {
        // Another thread is writing the dump: dying now would cut it. Its
        // own death, once the dump is complete, ends this thread as well.
        const timespec pause = {0, 1000000};
        for (int waited = 0; waited < kWriterWaitMs; ++waited)
            ::nanosleep(&pause, nullptr);
    }

    // Die as the process would have without us: the default action, and the
    // signal again. It stays blocked until the handler returns; a fault then
    // re-runs the instruction, which raises it once more in any case.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), self, signal);
    errno = savedErrno;
}

void CrashDumpWriter::writeDump(int signal, const siginfo_t* info, const void* ucontext)
{
    if (m_filter && !m_filter(m_context))
        return;

    // "<seconds>-<pid>-<signal>": unique for the process, sortable by time.
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char id[96] = "";
    appendNumber(id, sizeof(id), static_cast<unsigned long long>(now.tv_sec));
    append(id, sizeof(id), "-");
    appendNumber(id, sizeof(id), static_cast<unsigned long long>(::getpid()));
    append(id, sizeof(id), "-");
    append(id, sizeof(id), signalName(signal));
    char path[kMaxDir + 128] = "";
    append(path, sizeof(path), m_dir);
    append(path, sizeof(path), "/");
    append(path, sizeof(path), id);
    append(path, sizeof(path), ".dmp");

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (m_callback)
            m_callback(m_dir, id, m_context, false);
        return;
    }
    const long thread = ::syscall(SYS_gettid);
    {
        SafeOut out(fd);
        out.text("Brevanta crash dump\n");
        out.text("signal: ").dec(signal).text(" ").text(signalName(signal)).text("\n");
        out.text("code: ").dec(info ? info->si_code : 0).text("\n");
        out.text("fault address: ").hex(info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0ULL).text("\n");
        out.text("pid: ").dec(::getpid()).text("\n");
        out.text("thread: ").dec(thread).text("\n");
        out.text("time: ").dec(static_cast<long long>(now.tv_sec)).text("\n");
        writeRegisters(out, ucontext);

        out.text("\nbacktrace of the crashed thread:\n");
        out.flush();
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);

        writeThreads(out, fd, thread);
        out.text("\nmemory map:\n");
        copyFile(out, "/proc/self/maps");
    }
    ::fsync(fd);
    ::close(fd);
    if (m_callback)
        m_callback(m_dir, id, m_context, true);
}
