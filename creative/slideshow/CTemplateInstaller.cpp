#include "slideshow/CTemplateInstaller.h"

#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/SlideshowLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool holdsTemplates(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder + "/Title").isDir();
}

// Plain files only: a link in the source is not followed into the user's folder.
bool copyFiles(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoSymLinks);
    bool ok = true;
    for (const QFileInfo& file : files) {
        const QString target = to + "/" + file.fileName();
        if (QFileInfo::exists(target))
            continue;
        ok = QFile::copy(file.filePath(), target) && ok;
    }
    return ok;
}

} // namespace

QString CTemplateInstaller::sourceFolder()
{
    const QString fromEnv = qEnvironmentVariable("BREVANTA_TEMPLATES");
    if (!fromEnv.isEmpty())
        return holdsTemplates(fromEnv) ? fromEnv : QString();
    QStringList candidates;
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
    int copied = 0;
    for (const char* kind : {"Title", "StartEnd"}) {
        for (int n = 1; n <= CMouldStyleInfo::kTemplateCount; ++n) {
            const QString relative = QString("%1/%2").arg(kind).arg(n);
            const QString from = source + "/" + relative;
            if (QFileInfo::exists(resDir + "/" + relative + "/C.json") || !QFileInfo::exists(from + "/C.json"))
                continue;
            if (!copyFiles(from, resDir + "/" + relative))
                qCWarning(lcSlideshow) << "template copy failed:" << from;
            ++copied;
        }
    }
    const QStringList fonts = QDir(source + "/Font").entryList(QDir::Files | QDir::NoSymLinks);
    for (const QString& font : fonts)
        copied += QFileInfo::exists(resDir + "/Font/" + font) ? 0 : 1;
    if (!fonts.isEmpty() && !copyFiles(source + "/Font", resDir + "/Font"))
        qCWarning(lcSlideshow) << "font copy failed:" << source + "/Font";
    if (copied > 0)
        qCInfo(lcSlideshow) << "installed" << copied << "templates and fonts into" << resDir;
    return copied;
}
