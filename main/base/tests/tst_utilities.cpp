/*
 * Tests the free helper functions for comparing floats, turning file addresses into paths and
 * back, creating folders and showing a file. stripFileScheme() has a table for text and another
 * for QUrl values. The cases that touch the disk share one temporary folder and use different
 * names in it.
 */
#include "base/CAppSettings.h"
#include "base/Utilities.h"
#include "TestMain.h"

#include <QTemporaryDir>

class TestUtilities : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The names settle configPath(), which the fallback folder of ensureDir() is compared with.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Olmiro"));
        QCoreApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
        QVERIFY(m_dir.isValid());
    }

    // The pairs differ by about 0.0000005 and 0.000002, one on either side of a millionth.
    void fuzzyEqualWithinOneMillionth()
    {
        QVERIFY(fuzzyEqual(0.1f, 0.1000005f));
        QVERIFY(!fuzzyEqual(0.1f, 0.100002f));
    }

    void stripFileScheme_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute file url") << "file:///home/a/b.jpg" << "/home/a/b.jpg";
        // Decoded exactly once: "%2525" becomes "%25", not "%".
        QTest::newRow("encoded percent and hash") << "file:///a/b%2525%23c.jpg" << "/a/b%25#c.jpg";
        QTest::newRow("encoded space and letter") << "file:///a/%C3%A9%20x.png" << "/a/é x.png";
        QTest::newRow("plain path unchanged") << "/home/a/b.jpg" << "/home/a/b.jpg";
        QTest::newRow("other letter case unchanged") << "FILE:///srv/x" << "FILE:///srv/x";
        QTest::newRow("root") << "file:///" << "/";
    }

    void stripFileScheme()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The leading :: is needed, as the test function of the same name hides the helper.
        QCOMPARE(::stripFileScheme(text), expected);
    }

    // The url values QML hands over (file dialogs, drops) go through the same helper.
    void stripFileSchemeOfUrls_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file url") << QUrl::fromLocalFile(QStringLiteral("/a/50% #1.jpg")) << "/a/50% #1.jpg";
        QTest::newRow("plain path as url") << QUrl(QStringLiteral("/a/b.jpg")) << "/a/b.jpg";
        // An address on another host has no local path, so the result is empty.
        QTest::newRow("remote url") << QUrl(QStringLiteral("https://example.org/a.jpg")) << "";
        QTest::newRow("empty") << QUrl() << "";
    }

    void stripFileSchemeOfUrls()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(::stripFileScheme(url), expected);
    }

    // The name holds "%" and "#", which toFileUrl() must encode: a bare "#" would start a fragment
    // and cut the path there.
    void urlRoundTripKeepsOddNames()
    {
        const QString path = QStringLiteral("/photos/50% off #1/é 中 'q' \"d\".jpg");
        const QString url = toFileUrl(path);
        QVERIFY(url.startsWith(QStringLiteral("file:///photos/")));
        QCOMPARE(::stripFileScheme(url), path);
    }

    void ensureDirCreatesOrFallsBack()
    {
        const QString fresh = m_dir.filePath(QStringLiteral("a/b/c"));
        // Three missing levels are made in one call, and the path comes back unchanged.
        QCOMPARE(ensureDir(fresh), fresh);
        QVERIFY(QDir(fresh).exists());

        // A file where a folder of the path should be.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // When the folder cannot be made, the answer is another folder, not an error, and it ends
        // in a slash.
        QCOMPARE(ensureDir(blocker + "/below"), CAppSettings::configPath() + "/tmp/");
    }

    void showInExplorerNeedsAnExistingFile()
    {
        QVERIFY(!showInExplorer(m_dir.filePath(QStringLiteral("nothing-here.jpg"))));
    }
};

BREVANTA_TEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
