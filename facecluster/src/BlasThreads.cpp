/*
 * Looks up OpenBLAS's thread-count functions at run time with dlsym, so no link to OpenBLAS is
 * needed, and builds on them a scoped object that lowers the count and restores it.
 */
#include "BlasThreads.h"

#include <dlfcn.h>

#include <initializer_list>

namespace facecluster {
namespace {

void *symbol(std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (void *found = dlsym(RTLD_DEFAULT, name))
            return found;
    return nullptr;
}

} // namespace

int blasThreadCount()
{
    using GetThreads = int (*)();
    void *get = symbol({"openblas_get_num_threads", "goto_get_num_threads"});
    return get ? reinterpret_cast<GetThreads>(get)() : 0;
}

bool setBlasThreadCount(int threads)
{
    using SetThreads = void (*)(int);
    void *set = symbol({"openblas_set_num_threads", "goto_set_num_threads"});
    if (!set || threads < 1)
        return false;
    reinterpret_cast<SetThreads>(set)(threads);
    return true;
}

ScopedSingleThreadedBlas::ScopedSingleThreadedBlas()
{
    const int current = blasThreadCount();
    // m_saved is set only after the change succeeded; a count of 0 or 1 leaves it at 0 and the
    // destructor then changes nothing.
    if (current > 1 && setBlasThreadCount(1))
        m_saved = current;
}

ScopedSingleThreadedBlas::~ScopedSingleThreadedBlas()
{
    if (m_saved > 0)
        setBlasThreadCount(m_saved);
}

} // namespace facecluster
