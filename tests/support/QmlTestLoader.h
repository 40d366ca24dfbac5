#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class QQmlApplicationEngine;

namespace brevanta::test {

// Loads a QML file in a real engine and collects everything that would show a
// fault: engine warnings, Qt warnings written while loading and settling, and
// a missing root object. A clean load returns an empty list, so a test reads
// QCOMPARE(loadQml(engine, url), QStringList()).
QStringList loadQml(QQmlApplicationEngine& engine, const QUrl& url, int settleMs = 200);

// Picks the scene graph a test's windows are drawn with; call once the
// application object exists, before the first window. Under CTest (xvfb-run)
// that is OpenGL through Mesa. Run by hand with QT_QPA_PLATFORM=offscreen and
// no X display, which gives no OpenGL, the scene graph is drawn in software
// instead of aborting, and one line says so.
void chooseSceneGraph();

// Collects Qt warnings (and worse) written while it lives; installed once per
// scope, it restores the previous message handler when it goes.
class WarningCollector
{
public:
    WarningCollector();
    ~WarningCollector();
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    QStringList take();
};

} // namespace brevanta::test
