#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace brevanta::test {

// While the object lives, no file this process writes grows beyond bytes: a
// write across the limit comes back short and the next one fails with EFBIG
// ("File too large"), as on a disk that fills up part way, instead of the
// signal that would end the process. Set it only around the step under test:
// it holds for every thread of the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return m_set; }

private:
    struct rlimit m_old {};
    struct sigaction m_oldAction {};
    bool m_set = false;
};

} // namespace brevanta::test
