// Files written for the user: whole under their name (or the next free
// one), or not at all and said why, on a real full file system and under a
// file-size limit.

#include "FileSizeLimit.h"
#include "SmallFileSystem.h"
#include "TestMain.h"
#include "base/COutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Every entry of a folder, hidden ones too.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString reason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Bytes that differ from place to place, so a cut file shows.
QByteArray content(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131) ^ (i >> 8));
    return bytes;
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void writtenWholeUnderItsNameOrTheNextFree()
    {
        const QString folder = m_dir.filePath("whole");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray first = content(300000);
        QString path;
        {
            COutputFile out(folder + "/", "IMG_0001.png");
            QVERIFY(out.write(first.left(1000)));
            QVERIFY(out.write(first.mid(1000)));
            // Nothing under the name until it is whole.
            QCOMPARE(QFileInfo::exists(folder + "/IMG_0001.png"), false);
            path = out.commit();
            QCOMPARE(out.errorString(), QString());
        }
        QCOMPARE(path, folder + "/IMG_0001.png");
        QCOMPARE(bytesOf(path), first);
        COutputFile again(folder, "IMG_0001.png");
        QVERIFY(again.write("second"));
        QCOMPARE(again.commit(), folder + "/IMG_0001 (1).png");
        QCOMPARE(bytesOf(folder + "/IMG_0001.png"), first);
        QCOMPARE(entries(folder), (QStringList{"IMG_0001 (1).png", "IMG_0001.png"}));
    }

    void aFileNotCommittedIsRemoved()
    {
        const QString folder = m_dir.filePath("dropped");
        QVERIFY(QDir().mkpath(folder));
        {
            COutputFile out(folder, "a.jpg");
            QVERIFY(out.write(content(5000)));
            QCOMPARE(entries(folder).size(), 1); // the hidden file
        }
        QCOMPARE(entries(folder), QStringList());
    }

    // A write that runs out of room part way comes back short; the reason
    // is the error of the write after it, and nothing stays behind, while a
    // file of the same name that was there stays as it was.
    void aFailedWriteSaysWhyAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("code");
        QTest::newRow("a full file system") << "full" << ENOSPC;
        QTest::newRow("a file-size limit") << "limit" << EFBIG;
        QTest::newRow("no folder") << "missing" << ENOENT;
    }
    void aFailedWriteSaysWhyAndLeavesNothing()
    {
        QFETCH(QString, place);
        QFETCH(int, code);
        const QString mountPoint = m_dir.filePath("fail-" + place);
        QVERIFY(QDir().mkpath(mountPoint));
        std::unique_ptr<brevanta::test::SmallFileSystem> small;
        QString folder = mountPoint;
        if (place == "full") {
            small = std::make_unique<brevanta::test::SmallFileSystem>(mountPoint, 64);
            if (!small->isReady())
                QSKIP(qPrintable(small->why()));
            folder = small->path();
        } else if (place == "missing") {
            folder = mountPoint + "/not/there";
        }
        if (place != "missing") {
            QFile earlier(folder + "/a.png");
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QString path;
        QString error;
        {
            brevanta::test::FileSizeLimit limit(place == "limit" ? 40000 : 1 << 30);
            QVERIFY(limit.isSet());
            COutputFile out(folder, "a.png");
            out.write(content(200000));
            path = out.commit();
            error = out.errorString();
        }
        QCOMPARE(path, QString());
        QCOMPARE(error, reason(code));
        if (place == "missing")
            return;
        QCOMPARE(entries(folder), QStringList{"a.png"});
        QCOMPARE(bytesOf(folder + "/a.png"), QByteArray("earlier"));
        // With room, the same file goes in.
        QVERIFY(QFile::remove(folder + "/a.png"));
        COutputFile out(folder, "a.png");
        QVERIFY(out.write(content(20000)));
        QCOMPARE(out.commit(), folder + "/a.png");
        QCOMPARE(bytesOf(folder + "/a.png"), content(20000));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
