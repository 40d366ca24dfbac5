#include "TestHome.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace brevanta::test {

namespace {

void makeFolder(const QString& path, const char* variable)
{
    QDir().mkpath(path);
    // The runtime folder must be private to the user, as the XDG rules ask.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (variable)
        ::setenv(variable, QFile::encodeName(path).constData(), 1);
}

} // namespace

TestHome::TestHome()
{
    const char* base = std::getenv("TMPDIR");
    QByteArray templ = QByteArray(base && *base ? base : "/tmp") + "/brevanta-test-XXXXXX";
    if (!::mkdtemp(templ.data()))
        std::abort(); // no isolated home means the test could touch real settings
    m_path = QFile::decodeName(templ);

    makeFolder(m_path, "HOME");
    makeFolder(m_path + "/.config", "XDG_CONFIG_HOME");
    makeFolder(m_path + "/.local/share", "XDG_DATA_HOME");
    makeFolder(m_path + "/.cache", "XDG_CACHE_HOME");
    makeFolder(m_path + "/runtime", "XDG_RUNTIME_DIR");
    makeFolder(m_path + "/Documents", nullptr);
    makeFolder(m_path + "/Pictures", nullptr);
    ::setenv("XDG_DOCUMENTS_DIR", QFile::encodeName(m_path + "/Documents").constData(), 1);
    ::setenv("XDG_PICTURES_DIR", QFile::encodeName(m_path + "/Pictures").constData(), 1);
    // Library log files are written into the current folder; keep them here too.
    QDir::setCurrent(m_path);
}

TestHome::~TestHome()
{
    if (qEnvironmentVariableIsSet("BREVANTA_KEEP_TEST_HOME"))
        return;
    QDir(m_path).removeRecursively();
}

} // namespace brevanta::test
