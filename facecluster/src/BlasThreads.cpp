#include "BlasThreads.h"

#include <dlfcn.h>

#include <initializer_list>

namespace facecluster {

void useSingleThreadedBlas()
{
    using SetThreads = void (*)(int);
    for (const char *name : {"openblas_set_num_threads", "goto_set_num_threads"}) {
        if (void *symbol = dlsym(RTLD_DEFAULT, name)) {
            reinterpret_cast<SetThreads>(symbol)(1);
            return;
        }
    }
}

} // namespace facecluster
