/*
 * Tests how one text line of a title page travels between the page record and the objects that
 * edit it. titleWithLines builds the record, loadFromTitle reads it into a CTextStyle, the setters
 * change it there, and fillTitle writes it back to a page. CTextStyle works on a copy of the
 * values and handles the text of a one-line page only, while CPageModel edits the lines of the
 * page itself. The font checks compare real file and family names, so the Liberation fonts must be
 * installed.
 */
#include "TestMain.h"

#include "base/Utilities.h"
#include "slideshow/CFontResolver.h"
#include "slideshow/CPageModel.h"
#include "slideshow/CTextStyle.h"
#include "records/SPageStyle.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

namespace {

// A font file's path and not a family, because that is what a template's line holds; the tests
// expect it to resolve to "Liberation Serif".
const QString kTemplateFont = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf");

// The box is centred in a 1920 by 1080 frame: 320 + 1280 + 320 is 1920 and 180 + 720 + 180 is
// 1080. Every line gets the same values, so a test that needs to tell lines apart must change one
// first. The count matters, since CTextStyle treats one line differently from two.
std::unique_ptr<SPageStyle> titleWithLines(int count)
{
    auto title = std::make_unique<SPageStyle>();
    title->pic = "/home/user/.config/res/Title/3/preview.png";
    title->maskX = 320;
    title->maskY = 180;
    title->maskWidth = 1280;
    title->maskHeight = 720;
    for (int n = 0; n < count; ++n) {
        auto* line = new SPageText;
        line->text = "Summer";
        line->font = kTemplateFont;
        line->color = "#ff0080";
        line->x = 960;
        line->y = 840;
        title->texts.append(line);
    }
    return title;
}

} // namespace

class TestTextStyle : public QObject
{
    Q_OBJECT

private slots:
    // The last two checks pin the ends of the size list: an index below the start gives the
    // smallest size, 8, and 292, one past the last of the 292 entries, gives 0.
    void newStyleHasItsDefaults()
    {
        const CTextStyle style;
        QCOMPARE(style.fontSize(), 13);
        QCOMPARE(style.color(), QString("white"));
        QVERIFY(style.bold());
        QCOMPARE(style.opacityIndex(), 1.0f);
        QCOMPARE(style.text(), QString("Brevanta"));
        QVERIFY(style.familyList().contains(CTextStyle::defaultFamily()));
        QCOMPARE(style.getFamily(), CTextStyle::defaultFamily());
        QCOMPARE(style.fontSizeList().size(), 292);
        QCOMPARE(style.fontSize(-3), 8);
        QCOMPARE(style.fontSize(292), 0);
    }

    // The page's box starts at x 320, so a load that took the picture and skipped only the text
    // would already emit picXChanged. Both counters at 0 show that a page with two lines, or none
    // at all, leaves the style wholly untouched.
    void loadFromTitleNeedsExactlyOneLine()
    {
        CTextStyle style;
        QSignalSpy textSpy(&style, &CTextStyle::textChanged);
        QSignalSpy picSpy(&style, &CTextStyle::picXChanged);
        style.loadFromTitle(titleWithLines(2).get());
        style.loadFromTitle(nullptr);
        QCOMPARE(textSpy.count() + picSpy.count(), 0);
        QCOMPARE(style.text(), QString("Brevanta"));
    }

    // Sizes start at 8, so 36 is found at index 36 - 8 = 28. Size 7 lies below the list and must
    // give -1, not the nearest entry.
    void loadFromTitleFindsSizeAndOpacity_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("sizeIndex");
        QTest::newRow("36") << 36 << 28;
        QTest::newRow("7 is not offered") << 7 << -1;
    }

    // The checks after the index hold for both rows, so a size missing from the list must not stop
    // the opacity, motion, family and picture from being loaded.
    void loadFromTitleFindsSizeAndOpacity()
    {
        QFETCH(int, size);
        QFETCH(int, sizeIndex);
        auto title = titleWithLines(1);
        title->texts.first()->fontSize = size;
        title->texts.first()->opacity = 0.4f;
        title->texts.first()->motionStyle = 2;
        CTextStyle style;
        QSignalSpy motion(&style, &CTextStyle::motionStyleChanged);
        style.loadFromTitle(title.get());
        QCOMPARE(style.fontSizeIndex(), sizeIndex);
        // The canvas anchors the text as the video draws this kind.
        QCOMPARE(style.motionStyle(), 2);
        QCOMPARE(motion.size(), 1);
        QCOMPARE(style.opacityIndex(), 0.4f);
        // The template names a file; the panel shows its family.
        QCOMPARE(style.getFamily(), QString("Liberation Serif"));
        QCOMPARE(style.picUrl(), toFileUrl(title->pic));
    }

    // A new style has its text at x 0, so writing 0 is no change and must stay silent; only the
    // step to 12 is announced.
    void equalWriteEmitsNothing()
    {
        CTextStyle style;
        QSignalSpy spy(&style, &CTextStyle::textXChanged);
        style.setTextX(0);
        QCOMPARE(spy.count(), 0);
        style.setTextX(12);
        QCOMPARE(spy.count(), 1);
    }

    // Edits a loaded style, saves it into a copy of the page and loads that into a second style,
    // so a value lost in either direction shows up.
    void chosenFamilyRoundTripsWithItsFile()
    {
        auto title = titleWithLines(1);
        CTextStyle editor;
        editor.loadFromTitle(title.get());
        editor.setFamily(editor.familyList().indexOf("Liberation Sans"));
        // indexOf gives -1 for a family that is not installed; this stops the test here instead of
        // at a confusing font mismatch further down.
        QVERIFY(editor.family() >= 0);
        editor.setBold(true);
        editor.setItalic(true);
        editor.setUnderline(true);
        editor.setOpacityIndex(0.6f);
        editor.setFontSizeIndex(40);
        editor.setText("Winter");
        editor.setPicW(960);

        // fillTitle hands back the page it was given, so saved owns the clone and title keeps its
        // old values for the comparison of the picture path.
        std::unique_ptr<SPageStyle> saved(editor.fillTitle(title->clone()));
        const SPageText* line = saved->texts.first();
        QCOMPARE(saved->pic, title->pic); // a whole absolute path, not a cut URL
        QCOMPARE(saved->maskWidth, 960);
        QCOMPARE(line->family, QString("Liberation Sans"));
        QCOMPARE(QFileInfo(line->font).fileName(), QString("LiberationSans-BoldItalic.ttf"));
        QCOMPARE(line->font, CFontResolver::fileForFamily("Liberation Sans", true, true));
        // Index 40 set above stands for size 40 + 8 = 48; the record holds the size, not the
        // index.
        QCOMPARE(line->fontSize, 48);
        QCOMPARE(line->opacity, 0.6f);
        QVERIFY(line->bold && line->italic && line->underline);
        QCOMPARE(line->text, QString("Winter"));

        CTextStyle shown;
        shown.loadFromTitle(saved.get());
        QCOMPARE(shown.getFamily(), QString("Liberation Sans"));
        QCOMPARE(shown.fontSize(), 48);
        QCOMPARE(shown.opacityIndex(), 0.6f);
        QVERIFY(shown.bold() && shown.italic() && shown.underline());
        QCOMPARE(shown.text(), QString("Winter"));
        QCOMPARE(shown.picW(), 960);
    }

    // With two lines the style cannot tell which one its text belongs to, so only the picture path
    // and the box are written and both the text and the font of the first line survive.
    void fillTitleWithTwoLinesWritesOnlyThePicture()
    {
        auto title = titleWithLines(2);
        CTextStyle style;
        // The space in the folder name checks that the URL is turned back into a plain path,
        // without percent signs.
        style.setPicUrl(toFileUrl("/data/my pictures/p.png"));
        style.setPicX(7);
        style.setText("changed");
        style.fillTitle(title.get());
        QCOMPARE(title->pic, QString("/data/my pictures/p.png"));
        QCOMPARE(title->maskX, 7);
        QCOMPARE(title->texts.first()->text, QString("Summer"));
        QCOMPARE(title->texts.first()->font, kTemplateFont);
        QVERIFY(!style.fillTitle(nullptr));
    }

    // The model holds pointers to the page's own lines, so the page is declared first and outlives
    // it.
    void pageModelEditsTheLinesInPlace()
    {
        auto page = titleWithLines(2);
        CPageModel model;
        // The tester watches the model's signals from here on and fails the test when rows or
        // indexes stop agreeing with them.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTexts(page->texts);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.roleNames().value(CPageModel::TextRole), QByteArray("text_role"));
        QCOMPARE(model.roleNames().value(CPageModel::YRole), QByteArray("y_role"));
        const QModelIndex first = model.index(0);
        QCOMPARE(first.data(CPageModel::ColorRole).toString(), QString("#ff0080"));
        QCOMPARE(first.data(CPageModel::FamilyRole).toString(), QString("Liberation Serif"));
        // Written behind the model's back on purpose: data must read the line as it is now, not a
        // value kept from setTexts.
        page->texts.first()->motionStyle = 1;
        QCOMPARE(first.data(CPageModel::MotionRole).toInt(), 1);
        QCOMPARE(model.roleNames().value(CPageModel::MotionRole), QByteArray("motion_role"));

        QVERIFY(model.setData(first, "Autumn", CPageModel::TextRole));
        QCOMPARE(page->texts.first()->text, QString("Autumn"));
        // 300 is no role of the model: the write is accepted but must leave the line alone. An
        // index outside the two rows, in contrast, is refused.
        QVERIFY(model.setData(first, 300, 300));
        QCOMPARE(page->texts.first()->text, QString("Autumn"));
        QVERIFY(!model.setData(model.index(5), "x", CPageModel::TextRole));

        // A family written from the view brings its file for the renderer.
        QVERIFY(model.setData(model.index(1), "Liberation Mono", CPageModel::FamilyRole));
        QCOMPARE(QFileInfo(page->texts.at(1)->font).fileName(), QString("LiberationMono-Regular.ttf"));

        model.clear();
        QCOMPARE(model.rowCount(), 0);
        // Clearing empties the view only; the page still has both lines.
        QCOMPARE(page->texts.size(), 2);
    }
};

BREVANTA_TEST_MAIN(TestTextStyle)
#include "tst_textstyle.moc"
