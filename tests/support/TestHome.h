#pragma once

#include <QByteArray>
#include <QString>

namespace brevanta::test {

// Gives the test process a fresh, empty home: HOME, the XDG folders and the
// current folder all point into one temporary folder that is removed at the
// end. Constructed before the application object, so every QStandardPaths
// lookup of the run lands inside it and never in the real user's settings.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace brevanta::test
