/*
 * Lowers the soft file size limit with SIGXFSZ ignored, and restores both on destruction.
 */
#include "FileSizeLimit.h"

namespace brevanta::test {

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return;
    // Ignored before the limit drops, so no write can raise a fatal signal in between.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignore, &m_oldAction) != 0)
        return;
    struct rlimit limit = m_old;
    limit.rlim_cur = rlim_t(bytes);
    // A soft limit above the hard one would be refused.
    if (m_old.rlim_max != RLIM_INFINITY && limit.rlim_cur > m_old.rlim_max)
        limit.rlim_cur = m_old.rlim_max;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
        return;
    }
    m_set = true;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!m_set)
        return;
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
}

} // namespace brevanta::test
