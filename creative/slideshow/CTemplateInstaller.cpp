/*
 * Finds the folder of shipped templates and copies its templates and fonts into the user's res
 * folder. Normally only files not yet there are copied, but a differing version stamp makes the
 * run replace existing ones as well. Each file arrives under a temporary name and is then renamed.
 * The template numbers run to the same kTemplateCount that the reader of these folders uses.
 */
#include "slideshow/CTemplateInstaller.h"

#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/SlideshowLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

bool holdsTemplates(const QString& folder)
{
    // Without the empty check, "" would test "/Title" at the root of the file system.
    return !folder.isEmpty() && QFileInfo(folder + "/Title").isDir();
}

QString versionOf(const QString& folder)
{
    QFile stamp(folder + "/.version");
    // A missing stamp reads as "", and trimming keeps a final newline from counting as a different
    // version.
    return stamp.open(QIODevice::ReadOnly) ? QString::fromUtf8(stamp.readAll()).trimmed() : QString();
}

// One file, through a hidden name beside the target, so the target is never
// seen half written.
bool copyFile(const QString& from, const QString& to)
{
    const QFileInfo target(to);
    const QString part = target.absolutePath() + "/." + target.fileName() + ".part";
    // QFile::copy() refuses to overwrite, so a leftover from an interrupted run must go first.
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    // The part file is in the target's own folder, so the rename stays on one file system. On
    // POSIX std::rename() replaces an existing target, which QFile::rename() would refuse.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Plain files only: a link in the source is not followed into the user's
// folder. "C.json" goes last, so a template is read only once its files are
// there. Counts the files copied into *copied.
bool copyFiles(const QString& from, const QString& to, bool replace, int* copied)
{
    if (!QDir().mkpath(to))
        return false;
    QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    std::stable_partition(files.begin(), files.end(),
                          [](const QFileInfo& file) { return file.fileName() != QLatin1String("C.json"); });
    bool ok = true;
    for (const QFileInfo& file : files) {
        const QString target = to + "/" + file.fileName();
        // Outside a replacing run, a file the user has changed stays as it is.
        if (!replace && QFileInfo::exists(target))
            continue;
        if (!copyFile(file.filePath(), target)) {
            // One failure does not stop the other files; the result tells the caller of it.
            ok = false;
            continue;
        }
        ++*copied;
    }
    return ok;
}

} // namespace

QString CTemplateInstaller::sourceFolder()
{
    const QString fromEnv = qEnvironmentVariable("BREVANTA_TEMPLATES");
    // A set variable is final: if it names no template folder the answer is "", and the places
    // below are not tried.
    if (!fromEnv.isEmpty())
        return holdsTemplates(fromEnv) ? fromEnv : QString();
    QStringList candidates;
    // The application's folder is known only once an application object exists.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + "/../share/brevanta/templates";
#ifdef BREVANTA_GENERATED_TEMPLATES
    candidates << QStringLiteral(BREVANTA_GENERATED_TEMPLATES);
#endif
    for (const QString& candidate : candidates)
        if (holdsTemplates(candidate))
            return QDir::cleanPath(candidate);
    return QString();
}

int CTemplateInstaller::installMissing(const QString& source, const QString& resDir)
{
    if (!holdsTemplates(source))
        return 0;
    const QString version = versionOf(source);
    // Any difference counts, older or newer: source "5" over "4", or over no stamp, replaces.
    // Equal stamps, or a source without one, only fill gaps.
    const bool replace = !version.isEmpty() && version != versionOf(resDir);
    int copied = 0;
    for (const char* kind : {"Title", "StartEnd"}) {
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            const QString relative = QString("%1/%2").arg(kind).arg(n);
            const QString from = source + "/" + relative;
            if (!QFileInfo::exists(from + "/C.json"))
                continue;
            int files = 0;
            if (!copyFiles(from, resDir + "/" + relative, replace, &files))
                qCWarning(lcSlideshow) << "template copy failed:" << from;
            // A template counts once however many files it brought, while each font file counts by
            // itself: three files for Title/1 and two fonts give 3.
            copied += files > 0 ? 1 : 0;
        }
    }
    if (!copyFiles(source + "/Font", resDir + "/Font", replace, &copied))
        qCWarning(lcSlideshow) << "font copy failed:" << source + "/Font";
    // The stamp goes last: a run cut short replaces again at the next start.
    if (replace && !copyFile(source + "/.version", resDir + "/.version"))
        qCWarning(lcSlideshow) << "template version not recorded in" << resDir;
    if (copied > 0)
        qCInfo(lcSlideshow) << "installed" << copied << "templates and fonts into" << resDir;
    return copied;
}
