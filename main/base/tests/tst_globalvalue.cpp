/*
 * Checks the defaults, change signals and relays of the one shared CGlobalValue object. Its state
 * carries over from test to test, and Qt Test runs the slots in the order they are declared, so
 * defaults() has to stay first and later tests start from what earlier ones left.
 */
#include "base/CGlobalValue.h"
#include "TestMain.h"

#include <QSignalSpy>

#include <cmath>

class TestGlobalValue : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        CGlobalValue* g = CGlobalValue::instance();
        QCOMPARE(g->currentView(), QStringLiteral("View"));
        QVERIFY(g->date() && g->feat() && !g->face() && !g->addr());
        QCOMPARE(g->resolition(), QSize(1920, 1080));
    }

    void settersNotifyOnlyOnChange()
    {
        CGlobalValue* g = CGlobalValue::instance();
        QSignalSpy view(g, &CGlobalValue::currentViewChanged);
        // The view still has its default value, so setting it again must stay silent.
        g->setCurrentView(QStringLiteral("View"));
        QCOMPARE(view.count(), 0);
        g->setCurrentView(QStringLiteral("Edit"));
        // The repeated value must add no second signal.
        g->setCurrentView(QStringLiteral("Edit"));
        QCOMPARE(view.count(), 1);

        QSignalSpy face(g, &CGlobalValue::faceChanged);
        g->setFace(true);
        g->setFace(true);
        QCOMPARE(face.count(), 1);
    }

    void windowRateComparesExactly()
    {
        CGlobalValue* g = CGlobalValue::instance();
        QSignalSpy rate(g, &CGlobalValue::windowRateChanged);
        // The next representable float towards 2 is the smallest possible change. A comparison
        // with a tolerance, such as fuzzyEqual, would swallow it and emit nothing.
        g->setWindowRate(std::nextafter(g->windowRate(), 2.0f));
        QCOMPARE(rate.count(), 1);
    }

    void importByScanAllEmitsWithoutPropertyNotify()
    {
        CGlobalValue* g = CGlobalValue::instance();
        const QMetaProperty property = g->metaObject()->property(g->metaObject()->indexOfProperty("importByScanAll"));
        // The signal exists and is emitted, but the property does not name it as its notifier, so
        // QML bindings are not told through it.
        QVERIFY(!property.hasNotifySignal());
        QSignalSpy spy(g, &CGlobalValue::importByScanAllChanged);
        g->setImportByScanAll(true);
        QCOMPARE(spy.count(), 1);
    }

    void importFromDeviceRelaysPath()
    {
        QSignalSpy spy(CGlobalValue::instance(), &CGlobalValue::sigImportFromDevice);
        // A space and a non-ASCII letter show that the path is passed on unconverted.
        const QString path = QStringLiteral("/media/cam/ä b");
        CGlobalValue::instance()->doImportFromDevice(path);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), path);
    }

    void tmpAudioPathIsPrivate()
    {
        const QString path = CGlobalValue::tmpAudioPath();
        QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
        QVERIFY(!path.startsWith(QDir::tempPath() + "/tmp_"));
    }
};

BREVANTA_TEST_MAIN(TestGlobalValue)
#include "tst_globalvalue.moc"
