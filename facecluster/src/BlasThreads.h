#pragma once

namespace facecluster {

// With one worker thread per core, a multi-threaded BLAS under each worker
// only oversubscribes the cores: for its lifetime this asks OpenBLAS (when it
// is the BLAS the system selected) for one thread, and gives the host its own
// count back afterwards. Does nothing with other BLAS libraries.
class ScopedSingleThreadedBlas
{
public:
    ScopedSingleThreadedBlas();
    ~ScopedSingleThreadedBlas();
    ScopedSingleThreadedBlas(const ScopedSingleThreadedBlas &) = delete;
    ScopedSingleThreadedBlas &operator=(const ScopedSingleThreadedBlas &) = delete;

private:
    int m_saved = 0; // 0: nothing to give back
};

// OpenBLAS's thread count, or 0 when OpenBLAS is not the BLAS in use.
int blasThreadCount();
// Sets it where OpenBLAS is in use; answers whether it could.
bool setBlasThreadCount(int threads);

} // namespace facecluster
