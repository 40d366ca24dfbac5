// One layout of a text line for the canvas and the video: the box the
// canvas is given is the composer's measure of the finished line, a line is
// kept in the frame for both alike, and an empty line keeps a box to click.

#include "TestMain.h"

#include "Torvelle.h"
#include "records/SPageText.h"
#include "slideshow/CFontResolver.h"
#include "slideshow/CPageModel.h"
#include "slideshow/CTextStyle.h"
#include "slideshow/CTitleLine.h"

#include <QtTest>

namespace {

SPageText lineAt(int x, int y, const QString& text, const QString& font)
{
    SPageText line;
    line.text = text;
    line.font = font;
    line.fontSize = 64;
    line.color = QStringLiteral("#102030");
    line.x = x;
    line.y = y;
    line.motionStyle = 1;
    return line;
}

// The box the composer draws a record's finished line in.
QRect composerBox(TextInfo info)
{
    Torvelle::finishedTitle(info);
    return QRect(info.x - info.textWidth / 2, info.y - info.textHeight, info.textWidth, info.textHeight);
}

} // namespace

class TestTitleLine : public QObject
{
    Q_OBJECT

    QString m_font;

private slots:
    void initTestCase()
    {
        m_font = CFontResolver::fileForFamily(QStringLiteral("Liberation Sans"), true, false);
        QVERIFY(QFileInfo(m_font).isFile());
    }

    void theCanvasBoxIsTheVideosAndStaysInTheFrame_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<bool>("moves");
        QTest::newRow("inside") << QPoint(960, 600) << false;
        QTest::newRow("past the left edge") << QPoint(20, 600) << true;
        QTest::newRow("past the right edge") << QPoint(1900, 600) << true;
        QTest::newRow("past the top") << QPoint(960, 10) << true;
        QTest::newRow("past the bottom") << QPoint(960, 1300) << true;
    }
    void theCanvasBoxIsTheVideosAndStaysInTheFrame()
    {
        QFETCH(QPoint, anchor);
        QFETCH(bool, moves);
        const SPageText line = lineAt(anchor.x(), anchor.y(), QStringLiteral("A long summer holiday"), m_font);
        const CTitleLine::SPicture drawn = CTitleLine::draw(line);
        const TextInfo video = CTitleLine::textInfo(line, 1.0f);
        QCOMPARE(video.fontPath, QFile::encodeName(m_font).toStdString());
        QCOMPARE(QPoint(video.x, video.y) != anchor, moves);
        QCOMPARE(drawn.box, composerBox(video));
        QVERIFY(QRect(0, 0, 1920, 1080).contains(drawn.box));
        QCOMPARE(drawn.picture.size(), drawn.box.size());
        QCOMPARE(drawn.picture.pixel(0, 0), 0u); // transparent around the glyphs
        // Its glyphs are in the line's colour.
        bool inked = false;
        for (int y = 0; y < drawn.picture.height() && !inked; ++y)
            for (int x = 0; x < drawn.picture.width() && !inked; ++x)
                inked = drawn.picture.pixel(x, y) == qRgb(0x10, 0x20, 0x30);
        QVERIFY(inked);
        // A frame of another size holds the whole line too, about where the
        // canvas shows it.
        const TextInfo small = CTitleLine::textInfo(line, 2.0f / 3.0f);
        QCOMPARE(small.fontSize, 42);
        QVERIFY(QRect(0, 0, 1280, 720).contains(composerBox(small)));
        QVERIFY2(qAbs(small.x - video.x * 2 / 3) <= 8 && qAbs(small.y - video.y * 2 / 3) <= 8,
                 qPrintable(QStringLiteral("%1,%2 against %3,%4").arg(small.x).arg(small.y).arg(video.x).arg(video.y)));
    }

    void anEmptyLineKeepsABoxToClick()
    {
        const CTitleLine::SPicture drawn = CTitleLine::draw(lineAt(500, 400, QString(), m_font));
        QCOMPARE(drawn.box, QRect(500 - 96, 400 - 64, 192, 64));
        QCOMPARE(drawn.picture.size(), QSize(192, 64));
        QCOMPARE(drawn.picture.pixel(32, 32), 0u);
    }

    void pageModelAndTextStyleShowTheComposersLine()
    {
        SPageText line = lineAt(960, 500, QStringLiteral("Our story"), m_font);
        CPageModel model;
        model.setTexts({&line});
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, CPageModel::BoxRole).toRect(), CTitleLine::draw(line).box);
        QVERIFY(model.setData(row, QStringLiteral("Our long story"), CPageModel::TextRole));
        QCOMPARE(model.data(row, CPageModel::BoxRole).toRect(), CTitleLine::draw(line).box);
        QCOMPARE(model.data(row, CPageModel::PictureRole).value<QImage>().size(), CTitleLine::draw(line).box.size());

        CTextStyle style;
        style.setText(QStringLiteral("Holiday"));
        style.setTextX(1900);
        style.setTextY(1000);
        const QRect box = style.lineBox();
        QVERIFY(QRect(0, 0, 1920, 1080).contains(box));
        QCOMPARE(box.right(), 1919);
        // A box dropped past the edges stands against them.
        const QPoint anchor = style.anchorFor(-40, 2000);
        QCOMPARE(anchor, QPoint(box.width() / 2, 1080));
        QCOMPARE(style.anchorFor(100, 200), QPoint(100 + box.width() / 2, 200 + box.height()));
    }
};

BREVANTA_TEST_MAIN(TestTitleLine)
#include "tst_titleline.moc"
