// A QML test started by hand with QT_QPA_PLATFORM=offscreen and no X display
// runs to its end on the software scene graph and says so in one line,
// instead of aborting for want of an OpenGL context.

#include "TestMain.h"

#include <QProcess>

class TestQmlByHand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(qEnvironmentVariableIsSet("BREVANTA_BY_HAND_TESTS"), "CTest names the tests to start"); }

    void runsOffscreenWithoutADisplay_data()
    {
        QTest::addColumn<QString>("program");
        const QStringList programs = qEnvironmentVariable("BREVANTA_BY_HAND_TESTS").split(':', Qt::SkipEmptyParts);
        for (const QString& program : programs)
            QTest::newRow(qPrintable(QFileInfo(program).fileName())) << program;
    }

    void runsOffscreenWithoutADisplay()
    {
        QFETCH(QString, program);
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // As a shell gives it, without what CTest adds.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QUICK_BACKEND", "QT_QPA_FONTDIR", "BREVANTA_SOURCE_DIR"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(QFileInfo(program).absolutePath());
        run.start(program, QStringList());
        QVERIFY(run.waitForFinished(240000));
        const QString output = QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output.right(2000)));
        QVERIFY(!output.contains("Failed to create OpenGL context"));
        const QStringList notices = output.split('\n').filter("drawn in software");
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().contains("xvfb-run"));
    }
};

BREVANTA_TEST_MAIN(TestQmlByHand)
#include "tst_qmlbyhand.moc"
