/*
 * Checks CMusic's cutting, queued jobs, waveform picture and music list against real audio made
 * and measured with ffmpeg and ffprobe. One 70-second tone is generated first and serves as the
 * source throughout. The cuts all go to the same file, CGlobalValue::tmpAudioPath(), so each case
 * makes its own cut before it looks there. Results are judged by signals, by length and by
 * loudness rather than by exact bytes.
 */
#include "TestMain.h"

#include "FixtureTools.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "slideshow/CMusic.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using brevanta::test::runTool;

namespace {

// Length in seconds, or -1 when ffprobe fails, which no expected length comes near.
double durationOf(const QString& path)
{
    QByteArray out;
    if (!runTool("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path}, &out))
        return -1;
    return out.trimmed().toDouble();
}

// Mean volume in dB of a stretch of the file.
double meanVolume(const QString& path, double from, double length)
{
    QByteArray out;
    // The volumedetect filter reports through ffmpeg's log at info level, so this call must not
    // lower it with "-v error" as the others do.
    runTool("ffmpeg", {"-hide_banner", "-ss", QString::number(from), "-t", QString::number(length), "-i", path,
                       "-af", "volumedetect", "-f", "null", "-"},
            &out);
    const QRegularExpressionMatch match = QRegularExpression("mean_volume: (-?[0-9.]+) dB").match(QString::fromUtf8(out));
    // Without a reading the result is -1000, far below any real level.
    return match.hasMatch() ? match.captured(1).toDouble() : -1000;
}

} // namespace

class TestMusic : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The file name has a space on purpose: it has to survive the command lines and the URL check
    // in the music list.
    QString m_tone;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tone = m_dir.filePath("tone 70s.mp3");
        QVERIFY(runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=70",
                                   "-c:a", "libmp3lame", m_tone}));
    }

    void cutTakesTheStretchWithBothFades()
    {
        CMusic music;
        QSignalSpy spy(&music, &CMusic::audioClipped);
        // The second time is a length, not an end: 10 s + 60 s uses the tone right up to its 70 s.
        // The fades are 5 s in and 3 s out, so the fade-out starts at 60 - 3 = 57.
        QVERIFY(music.tailoringaudio("00:00:10", "00:01:00", "5", "3", m_tone));
        const QString out = CGlobalValue::tmpAudioPath();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toBool(), true);
        QCOMPARE(spy.first().at(1).toString(), out);
        QVERIFY(out.startsWith(CAppSettings::configPath()));
        QVERIFY(qAbs(durationOf(out) - 60.0) < 0.2);
        // The levels are compared with the middle of the same cut, so the encoder's overall
        // loudness does not matter; 6 dB is about half the amplitude.
        const double middle = meanVolume(out, 30, 1);
        QVERIFY(meanVolume(out, 0, 1) < middle - 6);    // fading in
        QVERIFY(meanVolume(out, 59, 0.9) < middle - 6); // fading out from 57
        QVERIFY(meanVolume(out, 55, 1) > middle - 1);   // not yet
        // The steps' scratch files do not stay behind.
        QCOMPARE(QDir(CMusic::workFolder()).entryList({"tmp_brevanta_out?.mp3"}, QDir::Files), QStringList());
    }

    void failedStepLeavesNoStaleFile_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("fadeOut");
        QTest::addColumn<bool>("notAudio");
        QTest::newRow("not audio") << "00:00:10" << "00:01:00" << "3" << true;
        // The same minute written as "00:01:00" is accepted, so the hours are required.
        QTest::newRow("length not a time") << "00:00:10" << "1:00" << "3" << false;
        QTest::newRow("start not a time") << "-i" << "00:01:00" << "3" << false;
        QTest::newRow("fade not a number") << "00:00:10" << "00:01:00" << "x" << false;
    }

    void failedStepLeavesNoStaleFile()
    {
        QFETCH(QString, left);
        QFETCH(QString, length);
        QFETCH(QString, fadeOut);
        QFETCH(bool, notAudio);
        CMusic music;
        // A good cut comes first so that there is an old result to remove; without it the last
        // check would pass on its own.
        QVERIFY(music.tailoringaudio("00:00:00", "00:00:05", "1", "1", m_tone));
        const QString bogus = m_dir.filePath("notes.mp3");
        QFile file(bogus);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a sound");
        file.close();

        // Created after the good cut, so it counts only the failing one.
        QSignalSpy spy(&music, &CMusic::audioClipped);
        QVERIFY(!music.tailoringaudio(left, length, "5", fadeOut, notAudio ? bogus : m_tone));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toBool(), false);
        QVERIFY(!QFile::exists(CGlobalValue::tmpAudioPath()));
    }

    void jobsRunOneAfterAnother()
    {
        CMusic music;
        QSignalSpy spy(&music, &CMusic::audioClipped);
        music.tailoringaudioAsync("00:00:00", "00:00:04", "1", "1", m_tone);
        // Both jobs write the same file, so their different lengths show which ran last: 6 s
        // remains, not 4.
        music.tailoringaudioAsync("00:00:20", "00:00:06", "1", "1", m_tone);
        music.waitForJobs();
        // Keeps the event loop running, so signals posted to this thread still arrive before the
        // count is judged.
        QTRY_COMPARE(spy.count(), 2);
        QVERIFY(spy.at(0).at(0).toBool() && spy.at(1).at(0).toBool());
        QVERIFY(qAbs(durationOf(CGlobalValue::tmpAudioPath()) - 6.0) < 0.2);
    }

    void waveformIsAPictureOrNothing()
    {
        CMusic music;
        QSignalSpy spy(&music, &CMusic::fade);
        music.audioffmpeg(m_tone);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), CMusic::waveformPath());
        QCOMPARE(QImage(CMusic::waveformPath()).size(), QSize(640, 120));
        // A failed run still emits fade, with no path, and takes the earlier picture away.
        music.audioffmpeg(m_dir.filePath("absent.mp3"));
        QCOMPARE(spy.at(1).at(0).toString(), QString());
        QVERIFY(!QFile::exists(CMusic::waveformPath()));
    }

    void musicListHasOneFolderAndNoDuplicates()
    {
        const QString folder = CMusic::musicFolder();
        QVERIFY(folder.endsWith("/Res/Music/"));
        QVERIFY(QDir().mkpath(folder));
        // The templates' "res" folder is another one: its music is not listed.
        QVERIFY(QDir().mkpath(CAppSettings::configPath() + "/res/Music"));
        // Copied in reverse order, so the list below shows that it is sorted by name.
        for (const QString& name : {QString("b.mp3"), QString("A.mp3")})
            QVERIFY(QFile::copy(m_tone, folder + name));
        QVERIFY(QFile::copy(m_tone, CAppSettings::configPath() + "/res/Music/other.mp3"));

        CMusic music;
        QCOMPARE(music.getMusics(), QStringList({folder + "A.mp3", folder + "b.mp3"}));
        const QUrl url = QUrl::fromLocalFile(m_tone);
        QVERIFY(url.toString(QUrl::FullyEncoded).contains("%20"));
        // The same URL twice adds one entry, 2 + 1 = 3, stored as a local path with its space and
        // not "%20".
        music.addMusics({url, url});
        QCOMPARE(music.getMusics().size(), 3);
        QCOMPARE(music.getMusics().last(), m_tone);
        QCOMPARE(music.musicNameFilters(), QStringList({"*.mp3", "*.wav", "*.m4a"}));
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestMusic)
#include "tst_music.moc"
