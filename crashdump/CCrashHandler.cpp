#include "CCrashHandler.h"

#include "CrashDumpWriter.h"
#include "CrashdumpLog.h"

#include <QFile>

namespace {

std::unique_ptr<CCrashHandler>& current()
{
    static std::unique_ptr<CCrashHandler> handler;
    return handler;
}

} // namespace

CCrashHandler::~CCrashHandler() = default;

bool CCrashHandler::createHandler(const QString& dumpDir, CrashFilter filter, MinidumpCallback minidumpCallback,
                                  void* context)
{
    QByteArray dir = QFile::encodeName(dumpDir);
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    if (dir.isEmpty())
        return false;
    if (minidumpCallback)
        m_callback = std::make_unique<SCrashCallback>(SCrashCallback{minidumpCallback, context});
    m_handler = std::make_unique<CrashDumpWriter>();
    if (!m_handler->install(dir.constData(), filter, minidumpCallback, context)) {
        m_handler.reset();
        return false;
    }
    qCDebug(lcCrashdump) << "crash handler writes into" << dumpDir;
    return true;
}

bool installCrashHandler(const QString& dumpDir, CrashFilter filter, MinidumpCallback minidumpCallback, void* context)
{
    // The new handler is made while the old one still holds the signals, and
    // takes them over; only then does the old one go. A crash in between is
    // written by one of them, and a failed install leaves the old one working.
    auto handler = std::make_unique<CCrashHandler>();
    if (!handler->createHandler(dumpDir, filter, minidumpCallback, context))
        return false;
    current() = std::move(handler);
    return true;
}

void uninstallCrashHandler()
{
    current().reset();
}
