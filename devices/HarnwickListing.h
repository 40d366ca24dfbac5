#pragma once

#include "Harnwick.h"

#include <memory>
#include <thread>

class HarnwickCamera;

// One listing of a device's objects on a thread of its own. The thread is
// owned: the destructor asks it to stop and joins it. It reports through the
// callback FileInfoStart, batches, and always FileInfoEnd.
class HarnwickListing
{
public:
    HarnwickListing(std::shared_ptr<HarnwickCamera> camera, FileInfoCallBack callBack, void* context);
    ~HarnwickListing();
    HarnwickListing(const HarnwickListing&) = delete;
    HarnwickListing& operator=(const HarnwickListing&) = delete;

    bool start(QString* error);
    void requestStop();
    // Stops and joins; from the listing's own thread it only asks it to stop.
    void stopAndJoin();
    bool isRunning() const;
    bool onListingThread() const;
    // The walk is over and its outcome final (already true inside FileInfoEnd).
    bool hasEnded() const;
    // The outcome; ok false while the listing runs.
    Result result() const;

    static const int kBatchSize = 50;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
