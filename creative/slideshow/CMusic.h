#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

// The music panel's back end: the music files to choose from, a waveform
// picture of the chosen one, and the chosen stretch cut with a fade-in and a
// fade-out into the slideshow's music file. The ffmpeg jobs run one after
// another on a worker of this object, so the GUI thread never waits for them
// and two jobs never write the same files.
class CMusic : public QObject
{
    Q_OBJECT

public:
    explicit CMusic(QObject* parent = nullptr);
    ~CMusic() override; // waits for the job that runs; queued ones are dropped

    // The tag of the slideshow's music file that holds the fade-out chosen,
    // in whole seconds.
    static constexpr const char* kFadeOutTag = "brevanta_fade_out";

    // configPath + "/Res/Music/": the one music folder.
    static QString musicFolder();
    // The private scratch folder of the jobs (configPath + "/tmp/").
    static QString workFolder();
    static QString waveformPath();

    // Waveform picture of the file at path, then fade(picture), or fade("")
    // when ffmpeg could not make one.
    Q_INVOKABLE void audioffmpeg(const QString& path);
    Q_INVOKABLE void audioffmpegAsync(const QString& path);
    Q_INVOKABLE QStringList getMusics() const { return m_musics; }
    Q_INVOKABLE void addMusics(const QList<QUrl>& files);
    // The patterns of the music file dialog.
    Q_INVOKABLE QStringList musicNameFilters() const;
    // Cuts lastTime ("hh:mm:ss") from left ("hh:mm:ss") of fileName, fades it
    // in over fadein and out over fadeout seconds into
    // CGlobalValue::tmpAudioPath, then audioClipped. False (and no file) when
    // an argument is not what it should be or an ffmpeg step fails. The file
    // carries the fade-out chosen in its kFadeOutTag, so a video shorter than
    // the music can end with that fade as well.
    Q_INVOKABLE bool tailoringaudio(const QString& left, const QString& lastTime, const QString& fadein,
                                    const QString& fadeout, const QString& fileName);
    Q_INVOKABLE void tailoringaudioAsync(const QString& left, const QString& lastTime, const QString& fadein,
                                         const QString& fadeout, const QString& fileName);

    // Blocks until every queued job has run.
    void waitForJobs() { m_jobs.waitForDone(); }

signals:
    void fadeout(QString value1, QString value2);
    void fade(QString value);
    // The end of a cut: ok with the music file's path, or false with "".
    void audioClipped(bool ok, QString path);

private:
    QStringList m_musics;
    QThreadPool m_jobs;
};
