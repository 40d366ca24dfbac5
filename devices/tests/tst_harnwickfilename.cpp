/*
 * Checks, mostly through data tables, how names and ids reported by a device are turned into local
 * file names: cleaning a name, numbering duplicates, deriving a thumbnail name and splitting an id
 * into folder and name. Each _data slot fills a table, and Qt Test then runs the slot of the same
 * base name once per row, so column names and types must match the QFETCH and QTEST calls. The
 * slots share no state and can run in any order. The moc output is included at the end because the
 * Q_OBJECT class is declared in this source file.
 */
#include "TestMain.h"

#include "HarnwickFileName.h"

class TestHarnwickFileName : public QObject
{
    Q_OBJECT

private slots:
    void safeName_data();
    void safeName();
    void longNamesFit();
    void numbered_data();
    void numbered();
    void thumbnailNames();
    void splitId_data();
    void splitId();
};

void TestHarnwickFileName::safeName_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("expected");
    // The rows show three outcomes: only the text after the last slash or backslash counts, an
    // unwanted character becomes one underscore, and a name with nothing usable left becomes
    // "unnamed".
    QTest::newRow("plain") << "IMG_0001.JPG" << "IMG_0001.JPG";
    QTest::newRow("unicode kept") << QString::fromUtf8("Fête d'été.jpg") << QString::fromUtf8("Fête d'été.jpg");
    QTest::newRow("slash path") << "../../etc/passwd" << "passwd";
    // Two rules meet here: the path is cut down to ".bashrc", and the leading dot is replaced.
    QTest::newRow("absolute") << "/home/user/.bashrc" << "_bashrc";
    QTest::newRow("backslash path") << "..\\..\\Windows\\boot.ini" << "boot.ini";
    QTest::newRow("dot dot") << ".." << "unnamed";
    QTest::newRow("dot") << "." << "unnamed";
    QTest::newRow("ends in slash") << "DCIM/" << "unnamed";
    QTest::newRow("empty") << "" << "unnamed";
    QTest::newRow("blank") << "  \t " << "unnamed";
    // Dashes alone give "unnamed" and not "__", although a leading dash before other text is
    // replaced one for one.
    QTest::newRow("dashes only") << "--" << "unnamed";
    QTest::newRow("leading dash") << "-rf.jpg" << "_rf.jpg";
    QTest::newRow("leading dashes and dots") << "-.-x.jpg" << "___x.jpg";
    QTest::newRow("hidden") << ".hidden.jpg" << "_hidden.jpg";
    QTest::newRow("newline") << "a\nb.jpg" << "a_b.jpg";
    // Three control characters give three underscores. 0x7f and 0x9b lie above the range below
    // 0x20, so a check for small codes alone would fail this row.
    QTest::newRow("control") << QString("x") + QChar(1) + QChar(0x7f) + QChar(0x9b) + ".jpg" << "x___.jpg";
    // The NUL is appended as a QChar because a plain string literal would end at it.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b.jpg" << "a_b.jpg";
    QTest::newRow("reserved") << "a:b*c?d\"e<f>g|h.jpg" << "a_b_c_d_e_f_g_h.jpg";
    // U+202E makes the text after it display from right to left, which can disguise the real
    // extension.
    QTest::newRow("direction mark") << QString("gpj") + QChar(0x202e) + ".exe" << "gpj_.exe";
    QTest::newRow("surrounding blanks") << "  photo.jpg  " << "photo.jpg";
}

void TestHarnwickFileName::safeName()
{
    QFETCH(QString, device);
    QFETCH(QString, expected);
    const QString safe = HarnwickFileName::safeName(device);
    QCOMPARE(safe, expected);
    QVERIFY(!safe.contains('/'));
}

void TestHarnwickFileName::longNamesFit()
{
    const QString longAscii = QString(400, 'a') + ".jpeg";
    const QString safe = HarnwickFileName::safeName(longAscii);
    // The limit is measured in UTF-8 bytes, as Linux file systems count it, not in QString units.
    QVERIFY(safe.toUtf8().size() <= 255);
    QVERIFY(safe.endsWith(".jpeg"));

    // Multi-byte characters are never cut in half.
    const QString longWide = QString(200, QChar(0x00e9)) + QString::fromUtf8("😀😀😀") + ".jpg";
    // The input has only 210 UTF-16 units but 400 + 12 + 4 = 416 bytes, so a limit counted in
    // units would leave it uncut.
    const QString wide = HarnwickFileName::safeName(longWide);
    QVERIFY(wide.toUtf8().size() <= 255);
    QVERIFY(wide.endsWith(".jpg"));
    // Half a character would come back from the round trip as a replacement character and compare
    // unequal.
    QCOMPARE(QString::fromUtf8(wide.toUtf8()), wide);

    // The number adds five bytes to a name that may already fill the limit, so room has to come
    // from the stem while the extension stays.
    const QString numbered = HarnwickFileName::numbered(safe, 12);
    QVERIFY(numbered.toUtf8().size() <= 255);
    QVERIFY(numbered.endsWith(" (12).jpeg"));
}

void TestHarnwickFileName::numbered_data()
{
    QTest::addColumn<QString>("safe");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first keeps the name") << "IMG_0001.JPG" << 0 << "IMG_0001.JPG";
    QTest::newRow("second") << "IMG_0001.JPG" << 1 << "IMG_0001 (1).JPG";
    QTest::newRow("no suffix") << "README" << 3 << "README (3)";
    // Only the last dot starts the extension, so the number lands after "a.tar".
    QTest::newRow("two dots") << "a.tar.gz" << 2 << "a.tar (2).gz";
}

void TestHarnwickFileName::numbered()
{
    QFETCH(QString, safe);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(HarnwickFileName::numbered(safe, n), expected);
}

void TestHarnwickFileName::thumbnailNames()
{
    // The name and type are equal in both calls and only the folder in the id differs, so the id
    // must influence the result.
    const QString a = HarnwickFileName::thumbnailName("IMG_0001.JPG", "/DCIM/100CANON/IMG_0001.JPG", "jpg");
    const QString b = HarnwickFileName::thumbnailName("IMG_0001.JPG", "/DCIM/101CANON/IMG_0001.JPG", "jpg");
    QVERIFY(a != b);
    // The same input has to give the same name again, or a stored thumbnail could not be found
    // later.
    QCOMPARE(HarnwickFileName::thumbnailName("IMG_0001.JPG", "/DCIM/100CANON/IMG_0001.JPG", "jpg"), a);
    QVERIFY(a.startsWith("IMG_0001-"));
    QVERIFY(a.endsWith(".jpg"));
    // Without a known type the device's extension stays.
    QVERIFY(HarnwickFileName::thumbnailName("x.PNG", "/x.PNG", QString()).endsWith(".PNG"));
    const QString hostile = HarnwickFileName::thumbnailName("../../-evil\n.jpg", "/DCIM/e", "jpg");
    QVERIFY(!hostile.contains('/'));
    QVERIFY(!hostile.contains('\n'));
    QVERIFY(!hostile.startsWith('-'));
}

void TestHarnwickFileName::splitId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("nested") << "/DCIM/100TEST/IMG_0001.JPG" << true << "/DCIM/100TEST" << "IMG_0001.JPG";
    QTest::newRow("root") << "/a.jpg" << true << "/" << "a.jpg";
    // Splitting judges only the path structure: dash, backslash and newline come back unchanged,
    // unlike in safeName().
    QTest::newRow("odd but plain") << "/DCIM/-x\\y\n.jpg" << true << "/DCIM" << "-x\\y\n.jpg";
    QTest::newRow("relative") << "DCIM/a.jpg" << false << "" << "";
    QTest::newRow("up") << "/DCIM/../../etc/passwd" << false << "" << "";
    QTest::newRow("dot") << "/DCIM/./a.jpg" << false << "" << "";
    QTest::newRow("double slash") << "/DCIM//a.jpg" << false << "" << "";
    QTest::newRow("folder only") << "/DCIM/" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void TestHarnwickFileName::splitId()
{
    QFETCH(QString, id);
    QFETCH(bool, ok);
    QString folder;
    QString name;
    QCOMPARE(HarnwickFileName::splitId(id, &folder, &name), ok);
    // For refused ids the folder and name columns are mere placeholders and are not compared.
    if (!ok)
        return;
    QTEST(folder, "folder");
    QTEST(name, "name");
}

BREVANTA_TEST_GUILESS_MAIN(TestHarnwickFileName)
#include "tst_harnwickfilename.moc"
