#pragma once

namespace facecluster {

// With one worker thread per core, a multi-threaded BLAS under each worker
// only oversubscribes the cores: ask OpenBLAS (when it is the BLAS the system
// selected) for one thread. Does nothing with other BLAS libraries.
void useSingleThreadedBlas();

} // namespace facecluster
