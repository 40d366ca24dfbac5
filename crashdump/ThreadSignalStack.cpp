#include "ThreadSignalStack.h"

#include <cerrno>
#include <csignal>
#include <new>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>

namespace {

std::size_t stackBytes()
{
    // SIGSTKSZ is what the system itself asks for the kernel's frame; ours
    // comes on top of it.
    const long system = SIGSTKSZ;
    return ThreadSignalStack::kStackBytes + (system > 0 ? static_cast<std::size_t>(system) : 0);
}

// The calling thread's stack: made once per thread, given back (and the
// stack it replaced restored) by the thread-local destructor when the
// thread ends.
class Holder
{
public:
    bool make()
    {
        if (m_stack)
            return true;
        const std::size_t size = stackBytes();
        void* stack = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (stack == MAP_FAILED)
            return false;
        stack_t mine = {};
        mine.ss_sp = stack;
        mine.ss_size = size;
        if (::sigaltstack(&mine, &m_previous) != 0) {
            ::munmap(stack, size);
            return false;
        }
        m_stack = stack;
        m_size = size;
        return true;
    }

    ~Holder()
    {
        if (!m_stack)
            return;
        // The one before comes back (a sanitizer frees its own later).
        ::sigaltstack(&m_previous, nullptr);
        ::munmap(m_stack, m_size);
    }

private:
    void* m_stack = nullptr;
    std::size_t m_size = 0;
    stack_t m_previous = {};
};

Holder& holder()
{
    thread_local Holder stack;
    return stack;
}

using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

CreateFunction realCreate()
{
    // The next definition after ours: the C library's, or a sanitizer's
    // wrapper of it.
    static const CreateFunction real = reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return real;
}

struct Start
{
    void* (*routine)(void*);
    void* argument;
};

void* startWithStack(void* data)
{
    const Start start = *static_cast<Start*>(data);
    delete static_cast<Start*>(data);
    ThreadSignalStack::giveThisThread();
    return start.routine(start.argument);
}

} // namespace

bool ThreadSignalStack::thisThreadHasOne()
{
    stack_t current = {};
    if (::sigaltstack(nullptr, &current) != 0)
        return false;
    return !(current.ss_flags & SS_DISABLE) && current.ss_size >= kStackBytes;
}

bool ThreadSignalStack::giveThisThread()
{
    if (thisThreadHasOne())
        return true;
    return holder().make();
}

// In front of the C library's pthread_create (the program exports it, see
// CMakeLists.txt): the new thread makes its signal stack, then runs.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument)
{
    const CreateFunction real = realCreate();
    if (!real)
        return EAGAIN;
    auto* start = new (std::nothrow) Start{routine, argument};
    if (!start)
        return real(thread, attributes, routine, argument);
    const int result = real(thread, attributes, &startWithStack, start);
    if (result != 0)
        delete start;
    return result;
}
