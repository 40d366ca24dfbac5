#pragma once

#include <cstddef>

// An alternate signal stack for each thread, so that a fault with no stack
// left (an overflow) can still run the crash handler on that thread.
//
// The installing thread asks for one itself; every thread started after
// that with pthread_create (QThread, QThreadPool's workers, std::thread and
// the threads of the libraries alike) gets one before its first line runs,
// because this library puts itself in front of pthread_create. A thread
// gives its stack back when it ends.
class ThreadSignalStack
{
public:
    static constexpr std::size_t kStackBytes = 64 * 1024;

    // Gives the calling thread an alternate stack unless it has one at least
    // as large already; false when none could be made.
    static bool giveThisThread();
    // Whether the calling thread has an alternate stack of kStackBytes or more.
    static bool thisThreadHasOne();
};
