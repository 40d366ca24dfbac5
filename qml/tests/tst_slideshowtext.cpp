// Slideshow texts as the canvas shows them against the exported video's
// pixels: titles of every animation kind, short, long and non-Latin, dropped
// at the centre and against each edge of the canvas, lie in the box the
// canvas showed and are never cut by the frame; the title picture is cut to
// its mask as in the video; openers' and endings' lines are shown in the
// video's font files, and an emptied line can be typed into again.

#include "AppFrame.h"
#include "FixtureTools.h"
#include "ImageCompare.h"
#include "base/CGlobalValue.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageModelData.h"
#include "records/SPageStyle.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CPageModel.h"
#include "slideshow/CTextStyle.h"
#include "slideshow/LTPreViewVideo.h"
#include "TestMain.h"
#include "WindowDriver.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <map>

using namespace brevanta::test;

namespace {

// The photos' colour: no template clip or text has it, so a pixel of it is
// the photo showing through.
const QColor kPhoto(255, 0, 255);

bool isPhoto(QRgb pixel)
{
    return qAbs(qRed(pixel) - kPhoto.red()) < 60 && qAbs(qGreen(pixel) - kPhoto.green()) < 60
        && qAbs(qBlue(pixel) - kPhoto.blue()) < 60;
}

// An item's rectangle in the 1920-wide design space of the canvas it lies on.
QRectF designRect(QQuickItem* item, QQuickItem* container)
{
    const double rate = CGlobalValue::instance()->windowRate();
    const QRectF shown = item->mapRectToItem(container, QRectF(0, 0, item->width(), item->height()));
    return QRectF(shown.x() / rate, shown.y() / rate, shown.width() / rate, shown.height() / rate);
}

// The frames numbered in frames (ascending) of a video, decoded by ffmpeg in one pass.
QList<QImage> videoFrames(const QString& video, const QList<int>& frames, const QString& scratch)
{
    QStringList picks;
    for (int n : frames)
        picks << QStringLiteral("eq(n\\,%1)").arg(n);
    const QString pattern = scratch + QStringLiteral("/frame%03d.png");
    QList<QImage> out;
    if (!brevanta::test::runTool(QStringLiteral("ffmpeg"),
                                 {"-nostdin", "-v", "error", "-y", "-i", video, "-vf",
                                  QStringLiteral("select=%1").arg(picks.join('+')), "-vsync", "0", pattern},
                                 nullptr, 120000))
        return out;
    for (int k = 1; k <= frames.size(); ++k)
        out << QImage(QString(pattern).replace(QStringLiteral("%03d"), QStringLiteral("%1").arg(k, 3, 10, QChar('0'))))
                   .convertToFormat(QImage::Format_RGB32);
    return out;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x(), 0, 'f', 1).arg(r.y(), 0, 'f', 1).arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

const QRectF kFrame(0, 0, 1920, 1080);

// The pixels where two pictures differ clearly, as a 0/1 map.
QVector<bool> changed(const QImage& a, const QImage& b)
{
    QVector<bool> out(a.width() * a.height(), false);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            out[y * a.width() + x] = clearlyDiffers(a.pixel(x, y), b.pixel(x, y));
        }
    }
    return out;
}

// The share of the set pixels of `of` within `reach` pixels of a set pixel
// of `in`, inside box.
double nearShare(const QVector<bool>& of, const QVector<bool>& in, const QRect& box, int width, int reach)
{
    int set = 0;
    int near = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!of[y * width + x])
                continue;
            ++set;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx;
                    const int v = y + dy;
                    found = u >= 0 && v >= 0 && u < width && v * width + u < in.size() && in[v * width + u];
                }
            near += found;
        }
    }
    return set ? double(near) / set : 0.0;
}

} // namespace

class TestSlideshowText : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFrame> m_frame;
    std::unique_ptr<QTemporaryDir> m_folder;

    QObject* slideView() const
    {
        QObject* area = m_frame->find("previewArea");
        QObject* view = area ? area->property("otherView").value<QObject*>() : nullptr;
        return view && view->objectName() == QLatin1String("slideView") ? view : nullptr;
    }
    QQuickItem* canvas() const { return firstNamed(slideView(), QStringLiteral("pictureContainer")); }

    // Photos of one colour, 16:9 as the frame, so the canvas and the video
    // show them alike; the slideshow view shown.
    void openSlideshow(int photos)
    {
        m_folder = std::make_unique<QTemporaryDir>();
        for (int k = 0; k < photos; ++k) {
            QImage image(QSize(640, 360), QImage::Format_RGB32);
            image.fill(kPhoto);
            QVERIFY(image.save(m_folder->filePath(QStringLiteral("p%1.png").arg(k, 2, 10, QChar('0')))));
        }
        m_frame = std::make_unique<AppFrame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        QVERIFY(m_frame->activate());
        m_frame->importThroughToolBar(m_folder->path(), photos);
        auto* button = m_frame->find<QQuickItem>("slideButton");
        QVERIFY(button);
        QTRY_VERIFY(button->isEnabled());
        clickOn(m_frame->window(), button);
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("Slideshow"));
        QTRY_VERIFY(slideView());
        CMouldStyleInfo* templates = m_frame->hub()->mouldStyleInfo();
        QTRY_VERIFY(templates->isFinished() && templates->titleStyle(0) && templates->startEndStyle(1));
    }

    // Exports the show at 1920x1080 and 25 frames a second into the scratch
    // folder; the saved file, "" when none was written.
    QString exportShow(const QString& folder)
    {
        LTPreViewVideo* renderer = m_frame->hub()->previewVideo();
        QSignalSpy saved(renderer, &LTPreViewVideo::exportSaved);
        QSignalSpy ended(renderer, &LTPreViewVideo::endVideoprocess);
        m_frame->hub()->startNewPreview(folder, QStringLiteral("show"), QStringLiteral("XVID"), "25.0",
                                        "1920*1080", ".mp4", false);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1 && !renderer->isRunning(), 120000); }();
        return saved.isEmpty() ? QString() : saved.first().first().toString();
    }

    // The canvas as the window shows it, brought to the design size.
    QImage canvasPicture() const
    {
        QQuickItem* area = canvas();
        const QRect shown = area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).toRect();
        return m_frame->window()->grabWindow().copy(shown).scaled(1920, 1080, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        CCompositionRoot::setApplicationIdentity();
    }
    void cleanup()
    {
        m_frame.reset();
        m_folder.reset();
    }

    // Every kind with a short, a long and a non-Latin text, each dropped on
    // the canvas at its centre or against one of its edges: in the video at
    // most 2 % of the text's pixels lie outside the box the canvas showed,
    // the whole line is drawn (the frame cuts nothing off) and the box is the
    // line's own (the text fills it). Each slide has a twin with the same
    // title emptied, against which its text is found. The title picture, cut
    // to its mask, shows the photo where the video shows it.
    void droppedTextsStayInTheirBoxes()
    {
        const QStringList texts{QStringLiteral("HELLO"), QStringLiteral("A long summer holiday by the sea in 2027"),
                                QStringLiteral("Grüße 東京 Ελλάδα")};
        const QList<int> kinds{0, 1, 2, 4, 5, 6, 7};
        const int cases = texts.size() * kinds.size();
        openSlideshow(2 * cases);
        QQuickWindow* window = m_frame->window();
        CModelManager* hub = m_frame->hub();
        CMouldStyleInfo* templates = hub->mouldStyleInfo();
        CTextStyle* style = hub->textStyle();
        QQuickItem* container = canvas();
        QQuickItem* box = firstNamed(slideView(), QStringLiteral("titleTextBox"));
        QVERIFY(box);

        // The templates of each kind, smallest font first: the long text
        // takes the smallest, the others larger ones with other masks.
        std::map<int, QList<int>> ofKind;
        for (int t = 0; t < CMouldStyleInfo::kTemplateCount; ++t) {
            const SPageStyle* title = templates->titleStyle(t);
            QVERIFY(title && title->texts.size() == 1);
            QList<int>& list = ofKind[title->texts.first()->motionStyle];
            const auto at = std::find_if(list.begin(), list.end(), [&](int other) {
                return templates->titleStyle(other)->texts.first()->fontSize > title->texts.first()->fontSize;
            });
            list.insert(at, t);
        }

        struct SCase
        {
            QString text;
            int kind;
            int place; // 0 centre, 1 left, 2 right, 3 top, 4 bottom
            SImageModelData* item; // the photo
            SImageModelData* twin;
            QRectF box; // as the canvas showed it, in the design space
            QImage canvas;
            QRectF picture; // the title picture's box
        };
        QList<SCase> table;
        const QRectF area = container->mapRectToScene(QRectF(0, 0, container->width(), container->height()));
        for (int t = 0; t < texts.size(); ++t) {
            for (int k = 0; k < kinds.size(); ++k) {
                SCase c{texts[t], kinds[k], (t + k) % 5, nullptr, nullptr, {}, {}, {}};
                const QList<int>& choice = ofKind[c.kind];
                QVERIFY2(!choice.isEmpty(), qPrintable(QStringLiteral("no template of kind %1").arg(c.kind)));
                const int chosen = choice.value(t == 1 ? 0 : t == 0 ? choice.size() - 1 : choice.size() / 2);
                const int slide = 2 * table.size();
                hub->setImgIndex(slide);
                QTRY_COMPARE(hub->imgIndex(), slide);
                c.item = m_frame->model()->itemAt(hub->imgDataIndex());
                c.twin = m_frame->model()->getShowAllList().value(slide + 1);
                QVERIFY(c.twin && c.twin != c.item);
                hub->addCurImgText(chosen);
                QTRY_VERIFY(hub->hasTxt() && box->isVisible());
                style->setText(c.text);
                // A colour no clip pixel comes near (every clip channel is at
                // least 64), as the colour dialog sets it.
                style->setColor(QStringLiteral("#00ff00"));
                QTRY_VERIFY(qAbs(box->width() - style->lineBox().width() * CGlobalValue::instance()->windowRate()) < 0.5);
                const QPoint from = centreOf(box);
                QPoint to = area.center().toPoint();
                switch (c.place) {
                case 1: to.setX(int(area.left()) + 1); break;
                case 2: to.setX(int(area.right()) - 1); break;
                case 3: to.setY(int(area.top()) + 1); break;
                case 4: to.setY(int(area.bottom()) - 1); break;
                default: break;
                }
                drag(window, from, to);
                QTest::qWait(50);
                QTRY_COMPARE(box->property("shiftX").toReal(), 0.0);
                clickOn(window, firstNamed(slideView(), QStringLiteral("editOk")));
                QTRY_VERIFY(c.item->title);
                QTRY_COMPARE(c.item->title->texts.first()->text, c.text);
                c.box = designRect(box, container);
                c.picture = designRect(firstNamed(slideView(), QStringLiteral("adjusterPicture")), container);
                QTRY_VERIFY(firstNamed(slideView(), QStringLiteral("titleTextPicture"))->isVisible());
                c.canvas = canvasPicture();
                table << c;
            }
        }
        // The twins, never shown: the same titles, emptied.
        for (const SCase& c : table) {
            c.twin->title.reset(c.item->title->clone());
            c.twin->title->texts.first()->text.clear();
        }

        QTemporaryDir scratch;
        const QString video = exportShow(scratch.path());
        QVERIFY(!video.isEmpty());
        // Every slide lasts a transition, its title clip and its hold; its
        // last frame holds the finished title.
        const int perSlide = 3 * LTPreViewVideo::kClipFrames;
        QList<int> wanted;
        for (int slide = 0; slide < 2 * table.size(); ++slide)
            wanted << (slide + 1) * perSlide - 1;
        const QList<QImage> frames = videoFrames(video, wanted, scratch.path());
        QCOMPARE(frames.size(), wanted.size());

        QStringList faults;
        int shapedMasks = 0;
        for (int k = 0; k < table.size(); ++k) {
            const SCase& c = table[k];
            const QImage& withText = frames[2 * k];
            const QImage& without = frames[2 * k + 1];
            QCOMPARE(withText.size(), QSize(1920, 1080));
            const SPixelDifference d = pixelDifference(withText, without, {c.box});
            const QString seen = QStringLiteral("\"%1\", kind %2, place %3: drawn at %4 (%5 px, %6 outside), box %7")
                                     .arg(c.text).arg(c.kind).arg(c.place).arg(describe(d.bounds)).arg(d.count)
                                     .arg(d.outside).arg(describe(c.box));
            // In the frame, against the edge it was dropped at.
            const bool inFrame = kFrame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(c.box);
            const double gap[5] = {0, c.box.left(), 1920 - c.box.right(), c.box.top(), 1080 - c.box.bottom()};
            // The whole line, and the box its own: the text reaches across it.
            const bool whole = d.bounds.width() >= c.box.width() * 0.9 && d.bounds.height() >= c.box.height() * 0.6;
            qInfo().noquote() << seen;
            if (d.count < 300 || d.outside > d.count * 0.02 || !inFrame || gap[c.place] > 1.5 || !whole)
                faults << seen;

            // The title picture: where the video shows the photo through the
            // mask, so does the canvas (away from the text and the box's edge).
            const QRectF inner = c.picture.adjusted(8, 8, -8, -8);
            int samples = 0;
            int agree = 0;
            int photo = 0;
            for (int y = int(inner.top()); y < inner.bottom(); y += 12) {
                for (int x = int(inner.left()); x < inner.right(); x += 12) {
                    if (c.box.adjusted(-12, -12, 12, 12).contains(x, y) || !kFrame.contains(x, y))
                        continue;
                    const bool inVideo = isPhoto(withText.pixel(x, y));
                    ++samples;
                    photo += inVideo;
                    agree += inVideo == isPhoto(c.canvas.pixel(x, y));
                }
            }
            if (photo > samples / 20)
                ++shapedMasks;
            if (samples < 100 || agree < samples * 0.95)
                faults << QStringLiteral("\"%1\", kind %2: the title picture %3 agrees with the video at %4 of %5 points (%6 show the photo)")
                              .arg(c.text).arg(c.kind).arg(describe(c.picture)).arg(agree).arg(samples).arg(photo);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QVERIFY(shapedMasks >= 3);
    }

    // An opener whose first line is bold italic and an ending whose first is
    // bold: each first line typed anew, each second line emptied, left, and
    // typed into again through the box it kept. In the video each line lies
    // in the box the canvas showed, across it; the glyphs the canvas showed
    // are the video's (the same face: each one's pixels lie by the other's).
    void pageLinesInTheVideosFaces()
    {
        openSlideshow(1);
        QQuickWindow* window = m_frame->window();
        CModelManager* hub = m_frame->hub();
        CPageModel* lines = hub->pageModel();
        hub->setPageStart(1);
        hub->setPageEnd(4);
        QVERIFY(hub->opener() && hub->ending());
        QVERIFY(hub->opener()->texts.first()->font.endsWith(QLatin1String("BoldItalic.ttf")));
        QVERIFY(hub->ending()->texts.first()->font.endsWith(QLatin1String("Sans-Bold.ttf")));
        const QStringList typed{QStringLiteral("Roman Holiday"), QStringLiteral("Again")};
        const int pageIndex[2] = {-1, 1};
        QList<QRectF> boxes[2];
        QImage shown[2];
        const auto fieldsOf = [&](const SPageStyle* page) {
            QList<QQuickItem*> fields;
            [&] {
                QTRY_VERIFY((fields = allNamed(slideView(), QStringLiteral("pageTextField"))).size() == 2
                            && fields.first()->property("text").toString() == page->texts.first()->text);
            }();
            return fields;
        };
        for (int page = 0; page < 2; ++page) {
            hub->setImgIndex(pageIndex[page]);
            SPageStyle* style = page == 0 ? hub->opener() : hub->ending();
            const QList<QQuickItem*> fields = fieldsOf(style);
            QCOMPARE(fields.size(), 2);
            // A colour no clip comes near, as the text would be given one.
            for (int line = 0; line < 2; ++line)
                QVERIFY(lines->setData(lines->index(line), QStringLiteral("#00ff00"), CPageModel::ColorRole));
            clickOn(window, fields[0]);
            QTRY_VERIFY(fields[0]->hasActiveFocus());
            retypeAndEnter(window, typed[0]);
            QTRY_VERIFY(!fields[0]->hasActiveFocus());
            QCOMPARE(style->texts[0]->text, typed[0]);
            // Emptied and left, the line keeps a box that takes a click.
            clickOn(window, fields[1]);
            QTRY_VERIFY(fields[1]->hasActiveFocus());
            retypeAndEnter(window, QString());
            QTRY_VERIFY(!fields[1]->hasActiveFocus());
            QCOMPARE(style->texts[1]->text, QString());
            QTRY_VERIFY(fields[1]->width() > 10 && fields[1]->height() > 10);
            clickOn(window, fields[1]);
            QTRY_VERIFY(fields[1]->hasActiveFocus());
            retypeAndEnter(window, typed[1]);
            QTRY_VERIFY(!fields[1]->hasActiveFocus());
            QCOMPARE(style->texts[1]->text, typed[1]);
            QTRY_VERIFY(firstNamed(fields[1], QStringLiteral("pageTextPicture"))->isVisible());
            for (int line = 0; line < 2; ++line)
                boxes[page] << designRect(fields[line], canvas());
            QTRY_COMPARE(firstNamed(slideView(), QStringLiteral("pagePicture"))->property("status").toInt(), 1);
            shown[page] = canvasPicture();
        }
        QTemporaryDir scratch;
        QDir().mkpath(scratch.filePath("typed"));
        QDir().mkpath(scratch.filePath("plain"));
        const QString withLines = exportShow(scratch.filePath("typed"));
        QVERIFY(!withLines.isEmpty());
        // The same pages without their texts, on the canvas and in a video.
        QImage plainShown[2];
        for (int page = 0; page < 2; ++page) {
            hub->setImgIndex(pageIndex[page]);
            SPageStyle* style = page == 0 ? hub->opener() : hub->ending();
            fieldsOf(style);
            for (int line = 0; line < 2; ++line)
                QVERIFY(lines->setData(lines->index(line), QString(), CPageModel::TextRole));
            QTRY_VERIFY(allNamed(slideView(), QStringLiteral("pageTextField")).first()->property("text").toString().isEmpty());
            QTest::qWait(100);
            plainShown[page] = canvasPicture();
        }
        const QString plain = exportShow(scratch.filePath("plain"));
        QVERIFY(!plain.isEmpty());

        QByteArray out;
        QVERIFY(brevanta::test::runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v",
                                                    "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                    hub->opener()->videoPath}, &out));
        const int openerLast = out.trimmed().toInt() - 1;
        QVERIFY(brevanta::test::runTool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v",
                                                    "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                                    withLines}, &out));
        const int last = out.trimmed().toInt() - 1;
        QVERIFY(openerLast > 0 && last > openerLast);
        QDir().mkpath(scratch.filePath("a"));
        QDir().mkpath(scratch.filePath("b"));
        const QList<QImage> typedFrames = videoFrames(withLines, {openerLast, last}, scratch.filePath("a"));
        const QList<QImage> plainFrames = videoFrames(plain, {openerLast, last}, scratch.filePath("b"));
        QCOMPARE(typedFrames.size(), 2);
        QCOMPARE(plainFrames.size(), 2);
        QStringList faults;
        for (int page = 0; page < 2; ++page) {
            const SPixelDifference d = pixelDifference(typedFrames[page], plainFrames[page], boxes[page]);
            if (d.count < 500 || d.outside > d.count * 0.02)
                faults << QStringLiteral("page %1: %2 px, %3 outside the lines").arg(page).arg(d.count).arg(d.outside);
            const QVector<bool> inVideo = changed(typedFrames[page], plainFrames[page]);
            const QVector<bool> onCanvas = changed(shown[page], plainShown[page]);
            for (int line = 0; line < 2; ++line) {
                const QRectF& box = boxes[page][line];
                const QRect& drawn = d.boundsIn[line];
                const QRect around = box.toAlignedRect().adjusted(-4, -4, 4, 4) & kFrame.toRect();
                const double videoByCanvas = nearShare(inVideo, onCanvas, around, 1920, 3);
                const double canvasByVideo = nearShare(onCanvas, inVideo, around, 1920, 3);
                if (drawn.width() < box.width() * 0.9 || videoByCanvas < 0.9 || canvasByVideo < 0.9)
                    faults << QStringLiteral("page %1 line %2: drawn at %3, shown at %4; %5 of the video's pixels by the canvas's, %6 of the canvas's by the video's")
                                  .arg(page).arg(line).arg(describe(drawn)).arg(describe(box))
                                  .arg(videoByCanvas, 0, 'f', 2).arg(canvasByVideo, 0, 'f', 2);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

BREVANTA_TEST_MAIN(TestSlideshowText)
#include "tst_slideshowtext.moc"
