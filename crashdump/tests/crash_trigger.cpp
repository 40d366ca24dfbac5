// Test-only: installs the crash handler into the folder argv[1] and then
// crashes in the way argv[2] names. Never part of the program.
#include "CCrashHandler.h"

#include <QString>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    // The test looks at the dump, not at a core file.
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (!installCrashHandler(QString::fromLocal8Bit(argv[1])))
        return 4;
    const char* kind = argv[2];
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
