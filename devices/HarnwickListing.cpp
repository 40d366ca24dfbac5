#include "HarnwickListing.h"

#include "HarnwickCamera.h"

#include <gphoto2/gphoto2.h>

#include <QDebug>

#include <atomic>
#include <mutex>
#include <system_error>

// What the thread uses; the thread keeps its own reference, so the state
// outlives even a listing object destroyed from inside the callback.
struct HarnwickListing::Shared
{
    std::shared_ptr<HarnwickCamera> camera;
    FileInfoCallBack callBack = nullptr;
    void* context = nullptr;
    GPContext* gpContext = nullptr;
    std::atomic_bool stop{false};
    std::atomic_bool running{false};
    mutable std::mutex mutex;
    Result result;
    bool ended = false; // the outcome is final; set before FileInfoEnd goes out
    QList<LFileInfo> batch;

    ~Shared()
    {
        if (gpContext)
            gp_context_unref(gpContext);
    }

    void deliver(const QList<LFileInfo>& infos, int status)
    {
        if (callBack)
            callBack(context, infos, status);
    }

    void add(const LFileInfo& info)
    {
        batch.append(info);
        if (batch.size() >= kBatchSize)
            flush();
    }

    void flush()
    {
        if (batch.isEmpty())
            return;
        deliver(batch, FileInfoBatch);
        batch.clear();
    }

    static QString childPath(const QString& folder, const QString& name)
    {
        return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
    }

    // Depth first, like the device shows it: a folder's files, then each
    // subfolder with its contents. Every object goes in, folders included.
    bool walk(const QString& folder, QString* error)
    {
        QStringList files;
        if (!camera->listFiles(folder, &files, gpContext, error))
            return false;
        for (const QString& name : files) {
            if (stop)
                return true;
            LFileInfo info;
            info.id = childPath(folder, name);
            info.name = name;
            camera->fileInfo(folder, name, &info, gpContext);
            add(info);
        }
        // One batch per folder (at most kBatchSize objects): the caller sees
        // a large device fill up folder by folder.
        flush();
        QStringList folders;
        if (!camera->listFolders(folder, &folders, gpContext, error))
            return false;
        for (const QString& name : folders) {
            if (stop)
                return true;
            LFileInfo info;
            info.id = childPath(folder, name);
            info.name = name;
            add(info);
            // A folder that cannot be read costs its subtree, not the listing.
            QString subError;
            if (!walk(info.id, &subError))
                qWarning() << "Harnwick:" << subError;
        }
        return true;
    }

    void run()
    {
        deliver({}, FileInfoStart);
        QString error;
        const bool ok = walk(QStringLiteral("/"), &error);
        flush();
        Result outcome;
        if (!ok)
            outcome = {false, error};
        else if (stop)
            outcome = {false, QStringLiteral("The listing was cancelled")};
        else
            outcome = {true, QString()};
        {
            std::lock_guard<std::mutex> guard(mutex);
            result = outcome;
            ended = true;
        }
        // The outcome is known before the end is announced, so the callback
        // may ask for it from inside FileInfoEnd.
        deliver({}, FileInfoEnd);
        running = false;
    }
};

namespace {

GPContextFeedback cancelWhenAsked(GPContext*, void* data)
{
    const auto* stop = static_cast<const std::atomic_bool*>(data);
    return *stop ? GP_CONTEXT_FEEDBACK_CANCEL : GP_CONTEXT_FEEDBACK_OK;
}

} // namespace

HarnwickListing::HarnwickListing(std::shared_ptr<HarnwickCamera> camera, FileInfoCallBack callBack,
                                 void* context)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->camera = std::move(camera);
    m_shared->callBack = callBack;
    m_shared->context = context;
    m_shared->result = {false, QStringLiteral("The listing has not ended")};
    m_shared->gpContext = gp_context_new();
    if (m_shared->gpContext)
        gp_context_set_cancel_func(m_shared->gpContext, cancelWhenAsked, &m_shared->stop);
}

HarnwickListing::~HarnwickListing()
{
    requestStop();
    if (!m_thread.joinable())
        return;
    if (onListingThread()) {
        // Destroyed from inside its own callback: the thread cannot wait for
        // itself; it holds its own state and ends at the next check.
        m_thread.detach();
        return;
    }
    m_thread.join();
}

bool HarnwickListing::start(QString* error)
{
    if (!m_shared->gpContext) {
        *error = QStringLiteral("Failed to create a listing context");
        return false;
    }
    m_shared->running = true;
    try {
        std::shared_ptr<Shared> shared = m_shared;
        m_thread = std::thread([shared] { shared->run(); });
    } catch (const std::system_error& e) {
        m_shared->running = false;
        *error = QStringLiteral("Failed to start the listing thread: ") + QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

void HarnwickListing::requestStop()
{
    m_shared->stop = true;
}

void HarnwickListing::stopAndJoin()
{
    requestStop();
    if (m_thread.joinable() && !onListingThread())
        m_thread.join();
}

bool HarnwickListing::isRunning() const
{
    return m_shared->running;
}

bool HarnwickListing::onListingThread() const
{
    return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

bool HarnwickListing::hasEnded() const
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    return m_shared->ended;
}

Result HarnwickListing::result() const
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    return m_shared->result;
}
