// The memory budget of an export's pool: a share that does not fit waits
// for the ones in flight, a share larger than the budget goes alone, and
// shares are granted in the order they were asked for.

#include "TestMain.h"
#include "export/CMemoryBudget.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <thread>
#include <vector>

class TestMemoryBudget : public QObject
{
    Q_OBJECT

private slots:
    void aShareThatDoesNotFitWaitsForOneInFlight()
    {
        CMemoryBudget budget(100);
        budget.acquire(60);
        std::atomic<bool> granted{false};
        std::thread second([&] {
            budget.acquire(60);
            granted = true;
        });
        QTest::qWait(100);
        QVERIFY(!granted);
        budget.release(60);
        QTRY_VERIFY(granted.load());
        second.join();
        budget.release(60);
        // Two that fit go together.
        budget.acquire(50);
        budget.acquire(50);
        budget.release(100);
    }

    void aShareLargerThanTheBudgetGoesAlone()
    {
        CMemoryBudget budget(100);
        budget.acquire(1000); // nothing in flight: it goes
        std::atomic<bool> small{false};
        std::thread other([&] {
            budget.acquire(1);
            small = true;
        });
        QTest::qWait(100);
        QVERIFY(!small);
        budget.release(1000);
        QTRY_VERIFY(small.load());
        other.join();
        budget.release(1);
    }

    void sharesAreGrantedInTheOrderAsked()
    {
        // A large share waiting is not passed over by a small one asked after it.
        CMemoryBudget budget(100);
        budget.acquire(60);
        QMutex mutex;
        QStringList order;
        std::thread large([&] {
            budget.acquire(100);
            QMutexLocker lock(&mutex);
            order << "large";
        });
        QTest::qWait(50);
        std::thread small([&] {
            budget.acquire(10);
            QMutexLocker lock(&mutex);
            order << "small";
        });
        QTest::qWait(100);
        {
            QMutexLocker lock(&mutex);
            QVERIFY(order.isEmpty());
        }
        budget.release(60);
        large.join();
        budget.release(100);
        small.join();
        budget.release(10);
        QCOMPARE(order, (QStringList{"large", "small"}));
    }

    void theDefaultIsAQuarterOfTheMemoryAtMostAGigabyte()
    {
        QFile meminfo("/proc/meminfo");
        QVERIFY(meminfo.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch total
            = QRegularExpression("MemTotal:\\s+(\\d+) kB").match(QString::fromLatin1(meminfo.readAll()));
        QVERIFY(total.hasMatch());
        const qint64 quarter = total.captured(1).toLongLong() * 1024 / 4;
        QCOMPARE(CMemoryBudget::defaultLimit(), std::min(quarter, qint64(1) << 30));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestMemoryBudget)
#include "tst_memorybudget.moc"
