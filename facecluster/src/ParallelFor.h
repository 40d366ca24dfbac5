#pragma once

// A bounded pool for one call: up to `threads` threads take the indices
// 0..count-1 in turn; every thread is joined before parallelFor returns.
// makeWorker() runs once on each thread and returns the callable that handles
// one index (so each thread can own its copy of a detector or network).
// Nothing thrown on a thread leaves it: onError reports what failed and the
// other indices go on.

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace facecluster {

inline unsigned defaultThreadCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

template <class MakeWorker, class OnError>
void parallelFor(size_t count, unsigned threads, MakeWorker makeWorker, OnError onError)
{
    if (count == 0)
        return;
    std::atomic<size_t> next{0};
    auto body = [&]() {
        try {
            auto worker = makeWorker();
            for (size_t i = next++; i < count; i = next++) {
                try {
                    worker(i);
                } catch (const std::exception &e) {
                    onError(i, e.what());
                } catch (...) {
                    onError(i, "unknown exception");
                }
            }
        } catch (const std::exception &e) {
            onError(count, e.what());
        } catch (...) {
            onError(count, "unknown exception");
        }
    };
    const unsigned wanted = unsigned(std::min<size_t>(std::max(1u, threads), count));
    std::vector<std::thread> pool;
    pool.reserve(wanted);
    for (unsigned t = 1; t < wanted; ++t) {
        try {
            pool.emplace_back(body);
        } catch (const std::exception &e) {
            onError(count, std::string("cannot start a thread: ") + e.what());
            break;
        }
    }
    body(); // the calling thread works too
    for (auto &thread : pool)
        thread.join();
}

} // namespace facecluster
