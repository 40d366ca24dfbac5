// Every template's text lines in shows rendered with them: inside the title's
// box, and each line of an opener and an ending centred in the frame.

#include "TestMain.h"

#include "slideshow/tests/TemplateFixture.h"

class TestTemplateTexts : public TemplateFixture
{
    Q_OBJECT

private slots:
    // Every title template, on a slide of a show exported by the renderer,
    // draws its text inside its box from the first frame of its clip to the
    // last of its hold; no mask clip is of another size than its clip.
    void everyTitleShowsItsTextInsideItsBox()
    {
        const QString photo = m_dir.filePath("grey.png");
        QVERIFY(cv::imwrite(QFile::encodeName(photo).toStdString(), cv::Mat(900, 1600, CV_8UC3, cv::Scalar::all(110))));
        std::vector<std::unique_ptr<SPageStyle>> pages;
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            pages.emplace_back(CMouldStyleInfo::parseTemplate(m_generated + QString("/Title/%1/").arg(n),
                                                              m_generated + "/Font/"));
            QVERIFY(pages.back());
        }
        QString files[2];
        WarningCollector warnings;
        for (int withText = 0; withText < 2; ++withText) {
            SSlidePhotos show;
            for (const auto& page : pages) {
                SImageModelData* item = show.add(photo);
                item->animalIndex = 1;
                item->title = withTextOf(*page, withText ? 0 : -1);
            }
            LTPreViewVideo renderer;
            QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
            renderer.setOutput(m_dir.filePath("titles"), withText ? "with" : "without", "XVID", ".mp4", 25.0, kFrame);
            renderer.startVideo(nullptr, nullptr, show.list(), true);
            QVERIFY(ended.wait(240000));
            QVERIFY(renderer.wait(5000));
            QCOMPARE(renderer.framesRendered(), CMouldStyleInfo::kTemplateCount * 93);
            files[withText] = renderer.savedPath();
        }
        for (const QString& warning : warnings.take())
            QVERIFY2(!warning.contains("mask video"), qPrintable(warning));
        // Each slide: 31 transition frames, 31 of the title clip, 31 of the hold.
        QList<int> numbers;
        for (int i = 0; i < CMouldStyleInfo::kTemplateCount; ++i)
            numbers << 93 * i + 31 << 93 * i + 92;
        const std::vector<cv::Mat> with = framesAt(files[1], numbers);
        const std::vector<cv::Mat> without = framesAt(files[0], numbers);
        QCOMPARE(int(with.size()), numbers.size());
        QCOMPARE(int(without.size()), numbers.size());
        QStringList faults;
        for (int k = 0; k < numbers.size(); ++k) {
            const QString fault = checkText(textPixels(with[k], without[k]), boxOf(*pages[k / 2]));
            if (!fault.isEmpty())
                faults << QString("Title %1, frame %2: %3").arg(k / 2 + 1).arg(numbers[k]).arg(fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // Every opener and ending template draws each of its lines, centred
    // within the frame, on its first and its last frame.
    void everyOpenerAndEndingShowsEachLine()
    {
        std::vector<std::unique_ptr<SPageStyle>> pages;
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            pages.emplace_back(CMouldStyleInfo::parseTemplate(m_generated + QString("/StartEnd/%1/").arg(n),
                                                              m_generated + "/Font/"));
            QVERIFY(pages.back());
        }
        QStringList faults;
        for (int n = 0; n < CMouldStyleInfo::kTemplateCount; n += 2) {
            // Template n + 1 opens, n + 2 ends; without text, then with one line each.
            const int openerFrames = probe(pages[n]->videoPath).value(2);
            const int endingFrames = probe(pages[n + 1]->videoPath).value(2);
            const QList<int> numbers{0, openerFrames - 1, openerFrames, openerFrames + endingFrames - 1};
            std::vector<cv::Mat> frames[3];
            for (int keep = -1; keep < 2; ++keep) {
                const auto opener = withTextOf(*pages[n], keep);
                const auto ending = withTextOf(*pages[n + 1], keep);
                LTPreViewVideo renderer;
                QSignalSpy ended(&renderer, &LTPreViewVideo::endVideoprocess);
                renderer.setOutput(m_dir.filePath("pages"), QString("%1-%2").arg(n).arg(keep), "XVID", ".mp4", 25.0,
                                   kFrame);
                renderer.startVideo(opener.get(), ending.get(), {}, true);
                QVERIFY(ended.wait(120000));
                QVERIFY(renderer.wait(5000));
                QCOMPARE(renderer.framesRendered(), openerFrames + endingFrames);
                frames[keep + 1] = framesAt(renderer.savedPath(), numbers);
                QCOMPARE(int(frames[keep + 1].size()), numbers.size());
            }
            for (int line = 0; line < 2; ++line) {
                for (int k = 0; k < numbers.size(); ++k) {
                    const int templateNumber = n + 1 + (k < 2 ? 0 : 1);
                    const QString fault
                        = checkText(textPixels(frames[line + 1][k], frames[0][k]), boxOf(*pages[templateNumber - 1]));
                    if (!fault.isEmpty())
                        faults << QString("Page %1, line %2, frame %3: %4").arg(templateNumber).arg(line).arg(numbers[k]).arg(fault);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestTemplateTexts)
#include "tst_templatetexts.moc"
