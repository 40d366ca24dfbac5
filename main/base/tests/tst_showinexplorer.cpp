// "Open file location" over a private session bus: the file manager is asked
// without waiting for it, and the folder is opened instead only when the
// call fails.
#include "base/Utilities.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// Stands in for the desktop's file manager on the private bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

// Receives what QDesktopServices would hand to the desktop.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestShowInExplorer : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    QString m_address;
    QTemporaryDir m_dir;
    OpenedUrls m_opened;

private slots:
    void initTestCase()
    {
        m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted(5000))
            QSKIP("dbus-daemon is not available");
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        // Before the program's first use of the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_bus.kill();
        m_bus.waitForFinished(5000);
    }

    void init() { m_opened.urls.clear(); }

    void theFileManagerIsAskedWithoutWaiting()
    {
        QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("fileManager"));
        FakeFileManager manager;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        const QString photo = m_dir.filePath(QStringLiteral("a b.jpg"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QVERIFY(showInExplorer(photo));
        // Returned before the file manager, served by this thread's event
        // loop, could even see the call: nothing blocked on it.
        QVERIFY(manager.shown.isEmpty());
        QTRY_COMPARE(manager.shown.size(), 1);
        QCOMPARE(manager.shown.first(), QStringList{QUrl::fromLocalFile(photo).toString()});
        QTest::qWait(50);
        QVERIFY(m_opened.urls.isEmpty()); // one window, not two

        service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fileManager"));
    }

    void withoutAFileManagerTheFolderOpens()
    {
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.FileManager1")));
        const QString photo = m_dir.filePath(QStringLiteral("b.jpg"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(showInExplorer(photo));
        QTRY_COMPARE(m_opened.urls.size(), 1);
        QCOMPARE(m_opened.urls.first(), QUrl::fromLocalFile(m_dir.path()));
    }
};

BREVANTA_TEST_MAIN(TestShowInExplorer)
#include "tst_showinexplorer.moc"
