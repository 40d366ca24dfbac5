/*
 * Checks the starting values of SPageText and TransitionInfo, and that SPageStyle::clone() makes
 * an independent copy. Each case builds its own records in memory and needs no files or earlier
 * case.
 */
#include "TestMain.h"

#include "records/SPageStyle.h"
#include "Fadrimo.h"

#include <memory>

class TestPageStyle : public QObject
{
    Q_OBJECT

private slots:
    void newLineHasItsDefaults()
    {
        const SPageText line;
        QCOMPARE(line.fontSize, 36);
        QCOMPARE(line.opacity, 1.0f);
        QVERIFY(!line.bold && !line.italic && !line.underline);
        QVERIFY(line.text.isEmpty() && line.font.isEmpty() && line.color.isEmpty());
        QCOMPARE(line.frame2Start, 0.0f);
        QCOMPARE(line.frame2Last, 30.0f);
    }

    void cloneCopiesEveryLineInOrder()
    {
        auto source = std::make_unique<SPageStyle>();
        source->maskX = 10;
        source->maskWidth = 640;
        source->name = "Page";
        source->videoPath = "/t/clip.mp4";
        for (int n = 0; n < 3; ++n) {
            auto* line = new SPageText;
            line->text = QString("line %1").arg(n);
            // Gives 0, 2.5 and 5, which a float holds exactly, so lines that were swapped or left
            // at their default would show.
            line->frame2Start = 2.5f * n;
            source->texts.append(line);
        }
        std::unique_ptr<SPageStyle> copy(source->clone());
        QCOMPARE(copy->maskX, 10);
        QCOMPARE(copy->maskWidth, 640);
        QCOMPARE(copy->name, QString("Page"));
        QCOMPARE(copy->videoPath, QString("/t/clip.mp4"));
        QCOMPARE(copy->texts.size(), 3);
        for (int n = 0; n < 3; ++n) {
            // The pointers must differ: a clone sharing its lines would pass the value checks
            // below but tie both pages to the same objects.
            QVERIFY(copy->texts.at(n) != source->texts.at(n));
            QCOMPARE(copy->texts.at(n)->text, QString("line %1").arg(n));
            QCOMPARE(copy->texts.at(n)->frame2Start, 2.5f * n);
        }
        // With the copy destroyed, the source's lines must still be readable, which shows that
        // each page has lines of its own.
        copy.reset();
        QCOMPARE(source->texts.at(2)->text, QString("line 2"));
    }

    void defaultTransitionIsFrameFiveOfTen()
    {
        const TransitionInfo info;
        // The default stands halfway, 5 / 10, through a transition at 1920x1080.
        QCOMPARE(info.frame, 5.0f);
        QCOMPARE(info.frameCount, 10.0f);
        QCOMPARE(info.width, 1920);
        QCOMPARE(info.height, 1080);
        QCOMPARE(info.type, 0);
        QVERIFY(!info.flag);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestPageStyle)
#include "tst_pagestyle.moc"
