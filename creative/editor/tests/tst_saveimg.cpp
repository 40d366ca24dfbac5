// Saving an edit: the two PNG files, their names, failures and the order of
// queued saves.

#include "TestMain.h"
#include "base/CAppSettings.h"
#include "editor/CSaveImgTasker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

namespace {

// Left half red, right half blue, so mirroring and turning show.
QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The fill has already made everything blue, so only the left w / 2 columns are painted; with
    // an odd width the middle column stays blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Ends in a slash; callers that treat the folder itself as a file or link run it through
// QDir::cleanPath first.
QString tmpFolder() { return CAppSettings::configPath() + QStringLiteral("/tmp/"); }

} // namespace

class TestSaveImg : public QObject
{
    Q_OBJECT

private slots:
    void colourFileIsTransformedEffectFileIsNot()
    {
        CSaveImgTasker tasker;
        // The spy is attached before the task is queued so the signal cannot be missed. Its
        // arguments are the task's id, the colour file's path and the effect file's path.
        QSignalSpy done(&tasker, &CSaveImgTasker::saveSuccess);
        const QImage picture = halves(960, 720);
        // Half scale takes 960x720 to 480x360, and the 90 degree turn swaps the sides to 360x480.
        QVERIFY(tasker.setTask(picture, 0.5f, 90, 1) != 0);
        QVERIFY(done.wait(10000));
        const QString colorFile = done.first().at(1).toString();
        const QString lastFile = done.first().at(2).toString();

        const QImage color(colorFile);
        QCOMPARE(color.size(), QSize(360, 480));
        // Mirrored (red to the right), then turned clockwise: red at the bottom.
        QCOMPARE(QColor(color.pixel(180, 470)), QColor(Qt::red));
        QCOMPARE(QColor(color.pixel(180, 10)), QColor(Qt::blue));
        const QImage last(lastFile);
        // QImage equality also compares the format, and a PNG may load in another one than RGB32.
        QCOMPARE(last.convertToFormat(QImage::Format_RGB32), picture);

        const QRegularExpression name(QStringLiteral("^Brevanta_color_\\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}\\.png$"));
        QVERIFY2(name.match(QFileInfo(colorFile).fileName()).hasMatch(), qPrintable(colorFile));
        QVERIFY(QFileInfo(lastFile).fileName().startsWith(QLatin1String("Brevanta_2")));
        // The offsets drop "Brevanta_color_" (15 characters) and "Brevanta_" (9), so what is
        // compared is the time part: the two files of one save must not share it.
        QVERIFY(QFileInfo(colorFile).fileName().mid(15) != QFileInfo(lastFile).fileName().mid(9));
    }

    void plainSaveKeepsThePixels()
    {
        CSaveImgTasker tasker;
        QSignalSpy done(&tasker, &CSaveImgTasker::saveSuccess);
        tasker.setTask(halves(200, 100), 1.0f, 0, 0);
        QVERIFY(done.wait(10000));
        QCOMPARE(QImage(done.first().at(1).toString()), QImage(done.first().at(2).toString()));
    }

    void savesRunInOrder()
    {
        CSaveImgTasker tasker;
        QSignalSpy done(&tasker, &CSaveImgTasker::saveSuccess);
        // The larger picture goes first, so saves running side by side would tend to finish in the
        // wrong order and show here.
        const quint64 first = tasker.setTask(halves(300, 200), 1.0f, 0, 0);
        const quint64 second = tasker.setTask(halves(40, 20), 1.0f, 0, 0);
        QVERIFY(first != 0 && second != 0);
        // Polls for the count, since a single wait() returns after the first signal.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
        QCOMPARE(done.at(0).at(0).toULongLong(), first);
        QCOMPARE(done.at(1).at(0).toULongLong(), second);
        QCOMPARE(QImage(done.at(1).at(2).toString()).size(), QSize(40, 20));
    }

    void nullPictureStartsNothing()
    {
        CSaveImgTasker tasker;
        QCOMPARE(tasker.setTask(QImage(), 1.0f, 0, 0), quint64(0));
    }

    void unwritableFolderFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("a file where the folder goes") << QStringLiteral("file");
    }
    void unwritableFolderFails()
    {
        QFETCH(QString, kind);
        // Creates only the parent, leaving the tmp name free for the file, link or folder made
        // below.
        QDir().mkpath(CAppSettings::configPath());
        const QString folder = QDir::cleanPath(tmpFolder());
        if (kind == QLatin1String("file")) {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (geteuid() == 0) {
            // Permissions do not bind root: a folder of /proc takes no new files.
            QVERIFY(QFile::link(QStringLiteral("/proc/self"), folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            // Read and execute let the owner list and enter the folder, but not create files in
            // it.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        CSaveImgTasker tasker;
        QSignalSpy done(&tasker, &CSaveImgTasker::saveSuccess);
        QSignalSpy failed(&tasker, &CSaveImgTasker::saveFailed);
        // Must be registered before the save runs; QtTest also fails the test if no matching
        // warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^save failed|create faild")));
        tasker.setTask(halves(64, 64), 1.0f, 0, 0);
        QVERIFY(failed.wait(10000));
        QCOMPARE(done.count(), 0);
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        // A save that fell back to a bare file name would have landed in the working directory.
        QVERIFY(QDir::current().entryList({QStringLiteral("Brevanta_*.png")}, QDir::Files).isEmpty());
    }

    // QtTest runs this after every test function and data row, failed ones included, so each
    // starts without the folder.
    void cleanup()
    {
        const QString folder = QDir::cleanPath(tmpFolder());
        const QFileInfo info(folder);
        // The link test comes before any recursive removal: the link to /proc/self must go itself,
        // not the contents it points to.
        if (info.isSymLink() || info.isFile()) {
            QFile::remove(folder);
            return;
        }
        // Entries can only be deleted once the folder is writable again; if no folder was made,
        // both calls change nothing.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(folder).removeRecursively();
    }
};

BREVANTA_TEST_MAIN(TestSaveImg)
#include "tst_saveimg.moc"
