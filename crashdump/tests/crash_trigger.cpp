// Test-only: installs the crash handler into the folder argv[1] and then
// crashes in the way argv[2] names. Never part of the program.
#include "CCrashHandler.h"

#include <QDir>
#include <QRunnable>
#include <QString>
#include <QThread>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

volatile int g_zero = 0;

// A write into a page mapped read-only: a real fault that the undefined
// behaviour checks of a sanitizer build do not catch first (a null write is).
void segv()
{
    void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        std::abort();
    static_cast<volatile int*>(page)[0] = 1;
}

// A page of a file mapped beyond the file's end.
void bus()
{
    char name[] = "/tmp/brevanta-bus-XXXXXX";
    const int fd = ::mkstemp(name);
    ::unlink(name);
    void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED)
        std::exit(3);
    static_cast<volatile char*>(page)[0] = 1;
}

void ill()
{
#if defined(__x86_64__) || defined(__i386__)
    __asm__ volatile("ud2");
#else
    std::raise(SIGILL);
#endif
}

// In assembly: the compiler may drop a C division by zero as undefined.
void fpe()
{
#if defined(__x86_64__) || defined(__i386__)
    int dividend = 1;
    const int divisor = g_zero;
    __asm__ volatile("cltd\n\tidivl %1" : "+a"(dividend) : "r"(divisor) : "edx", "cc");
#else
    std::raise(SIGFPE);
#endif
}

// Recursion with a large frame that the compiler can neither drop nor turn
// into a loop, until the thread's stack runs out.
__attribute__((noinline)) int overflow(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) // never: it keeps the compiler from calling this endless
        return 0;
    const int deeper = overflow(depth + 1);
    return deeper + frame[0];
}

void overflowForEver()
{
    overflow(0);
}

class OverflowThread : public QThread
{
protected:
    void run() override { overflowForEver(); }
};

class OverflowTask : public QRunnable
{
public:
    void run() override { overflowForEver(); }
};

// Runs body on a thread started the way kind names; the thread never comes back.
void onThread(const char* kind, void (*body)())
{
    if (!std::strcmp(kind, "qthread")) {
        auto* thread = new OverflowThread;
        thread->start();
        thread->wait();
    } else if (!std::strcmp(kind, "pool")) {
        QThreadPool::globalInstance()->start(new OverflowTask);
        QThreadPool::globalInstance()->waitForDone();
    } else {
        std::thread thread(body);
        thread.join();
    }
}

// Two faults: the main thread's is written; a second thread faults (with
// another signal) while the dump is being written.
std::atomic<bool> g_secondMayFault{false};
std::atomic<bool> g_secondFaulting{false};

bool letTheSecondFault(void*)
{
    // Inside the handler: nothing but atomics and nanosleep.
    g_secondMayFault.store(true);
    const timespec pause = {0, 1000000};
    while (!g_secondFaulting.load())
        ::nanosleep(&pause, nullptr);
    const timespec settle = {0, 200000000};
    ::nanosleep(&settle, nullptr);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    // The test looks at the dump, not at a core file.
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const char* kind = argv[2];
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!std::strcmp(kind, "reinstall")) {
        // The handler is replaced: the dump goes into the second folder only.
        QDir().mkpath(folder + "/first");
        QDir().mkpath(folder + "/second");
        if (!installCrashHandler(folder + "/first") || !installCrashHandler(folder + "/second"))
            return 4;
        segv();
        return 5;
    }
    const bool twoFaults = !std::strcmp(kind, "two-faults");
    if (!installCrashHandler(folder, twoFaults ? &letTheSecondFault : nullptr))
        return 4;
    if (!std::strncmp(kind, "overflow-", 9)) {
        onThread(kind + 9, &overflowForEver);
        return 5;
    }
    if (twoFaults) {
        std::thread second([] {
            while (!g_secondMayFault.load())
                std::this_thread::yield();
            g_secondFaulting.store(true);
            ill();
        });
        second.detach();
        segv();
        return 5;
    }
    if (!std::strcmp(kind, "segv"))
        segv();
    else if (!std::strcmp(kind, "bus"))
        bus();
    else if (!std::strcmp(kind, "ill"))
        ill();
    else if (!std::strcmp(kind, "fpe"))
        fpe();
    else if (!std::strcmp(kind, "abort"))
        std::abort();
    else if (!std::strcmp(kind, "threads")) {
        // A second thread that is alive (and waiting) when the main one crashes.
        std::atomic<bool> started{false};
        std::thread waiter([&started] {
            started = true;
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        });
        while (!started)
            std::this_thread::yield();
        waiter.detach();
        segv();
    } else if (!std::strcmp(kind, "none"))
        return 0;
    return 5;
}
