/*
 * Turns the numbered template folders into pages held in two fixed lists, which the lookups then
 * index. The thread pauses briefly, has missing templates copied into the res folder, and only
 * then reads them, since the reader looks in that same folder. Parsing fills fresh lists without
 * the lock, and the lock is taken just to swap them in or to look up a pointer. The lists own the
 * pages, so a pointer handed out by a lookup is good only until the next load or the end of this
 * object.
 */
#include "slideshow/CMouldStyleInfo.h"

#include "base/CAppSettings.h"
#include "slideshow/CFontResolver.h"
#include "slideshow/CTemplateInstaller.h"
#include "records/SPageStyle.h"
#include "slideshow/SlideshowLog.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QVariant>

namespace {

// A value of a template names a file inside its own folder: a value that is
// absolute, climbs out with "..", or is a link pointing elsewhere gives "".
QString insideFolder(const QString& folder, const QString& value)
{
    // The folder must end in "/", because the result is folder + value. An empty value gives the
    // folder itself, not "".
    if (QDir::isAbsolutePath(value))
        return QString();
    const QString root = QDir::cleanPath(folder);
    const QString joined = QDir::cleanPath(folder + "/" + value);
    // The "/" after root matters: for the folder "Title/3/" the value "../30/a.png" joins to
    // "Title/30/a.png", which starts with "Title/3" but not with "Title/3/".
    if (joined != root && !joined.startsWith(root + "/"))
        return QString();
    const QFileInfo target(joined);
    // Links can be resolved only for something that exists, as canonicalFilePath() is empty
    // otherwise. A name with no file behind it passes on the text check alone.
    if (target.exists()) {
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        const QString canonical = target.canonicalFilePath();
        if (canonical != canonicalRoot && !canonical.startsWith(canonicalRoot + "/"))
            return QString();
    }
    return folder + value;
}

QString pathValue(const QString& folder, const QJsonObject& object, const char* key)
{
    const QString value = object.value(QLatin1String(key)).toVariant().toString();
    const QString path = insideFolder(folder, value);
    if (path.isEmpty())
        qCWarning(lcSlideshow) << folder + "C.json" << key << "leaves the template folder, ignored:" << value;
    return path;
}

int intValue(const QJsonObject& object, const char* key)
{
    // Going through QVariant accepts both 12 and "12"; a missing or unreadable value gives 0.
    return object.value(QLatin1String(key)).toVariant().toInt();
}

SPageText* parseLine(const QJsonObject& element, const QString& fontDir)
{
    auto* line = new SPageText;
    // The three parts become one name, so 255, 128, 0 is stored as "#ff8000", and missing parts
    // count as 0.
    line->color = QColor(intValue(element, "ColorR"), intValue(element, "ColorG"), intValue(element, "ColorB")).name();
    line->text = element.value(QLatin1String("Text")).toVariant().toString();
    const QString fontFile = element.value(QLatin1String("FontFile")).toVariant().toString();
    const QString font = insideFolder(fontDir, fontFile);
    // An empty FontFile resolves to the font folder itself, so isFile() is what sends it to the
    // fallback.
    if (!font.isEmpty() && QFileInfo(font).isFile()) {
        line->font = font;
    } else {
        line->font = CFontResolver::fallbackFile(line->text);
        qCInfo(lcSlideshow) << "template font" << fontFile << "is missing, using" << line->font;
    }
    line->fontSize = intValue(element, "FontSize");
    line->x = intValue(element, "TargetX");
    line->y = intValue(element, "TargetY");
    line->index = intValue(element, "Index");
    line->motionStyle = intValue(element, "MotionStyle");
    line->frame2Start = element.value(QLatin1String("Frame2Start")).toVariant().toFloat();
    line->frame2Last = element.value(QLatin1String("Frame2Last")).toVariant().toFloat();
    return line;
}

} // namespace

CMouldStyleInfo::CMouldStyleInfo(QObject* parent)
    : QThread(parent)
    , m_fontDir(CAppSettings::configPath() + "/res/" + "Font/")
    , m_titleDir(CAppSettings::configPath() + "/res/" + "Title/")
    , m_startEndDir(CAppSettings::configPath() + "/res/" + "StartEnd/")
{
}

CMouldStyleInfo::~CMouldStyleInfo()
{
    // Interruption is looked at only around the opening pause. Once the copying has begun, wait()
    // blocks until the load is done, which keeps the members alive for the thread.
    requestInterruption();
    wait();
}

void CMouldStyleInfo::run()
{
    // Lets the main window come up first; a quit during the pause is not held up.
    for (int slept = 0; slept < 800 && !isInterruptionRequested(); slept += 50)
        msleep(50);
    if (isInterruptionRequested())
        return;
    CTemplateInstaller::installMissing(CTemplateInstaller::sourceFolder(), CAppSettings::configPath() + "/res");
    load();
}

void CMouldStyleInfo::load()
{
    Templates titles = readList(m_titleDir);
    Templates startEnds = readList(m_startEndDir);
    // The locals are declared before the locker and so destroyed after it: the old pages, now in
    // the locals, are freed once the lock is released.
    QMutexLocker locker(&m_lock);
    m_titles.swap(titles);
    m_startEnds.swap(startEnds);
}

CMouldStyleInfo::Templates CMouldStyleInfo::readList(const QString& dir) const
{
    Templates list;
    // A folder that cannot be read leaves null in its slot, so the later numbers keep their
    // places.
    for (int n = 1; n <= kTemplateCount; ++n)
        list[n - 1].reset(parseTemplate(dir + QString::number(n) + "/", m_fontDir));
    return list;
}

SPageStyle* CMouldStyleInfo::parseTemplate(const QString& folder, const QString& fontDir)
{
    const QString path = folder + "C.json";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcSlideshow) << path << "open error:" << file.errorString();
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcSlideshow) << path << "[json error]"
                               << (error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object"));
        return nullptr;
    }
    const QJsonObject object = document.object();
    auto* page = new SPageStyle;
    page->name = object.value(QLatin1String("Name")).toVariant().toString();
    page->pic = pathValue(folder, object, "Pic");
    page->folderPath = pathValue(folder, object, "FolderPath");
    page->videoPath = pathValue(folder, object, "VideoPath");
    page->maskPath = pathValue(folder, object, "MaskPath");
    page->maskWidth = intValue(object, "MaskWidth");
    page->maskHeight = intValue(object, "MaskHeight");
    page->maskX = intValue(object, "MaskX");
    page->maskY = intValue(object, "MaskY");
    page->isErode = object.value(QLatin1String("isErode")).toVariant().toBool();
    page->onlyVideo = object.value(QLatin1String("OnlyVideo")).toVariant().toBool();
    // A missing or wrongly typed array reads as empty, giving a page without text lines.
    const QJsonArray lines = object.value(QLatin1String("Ts4SaveAndLoad")).toArray();
    for (const QJsonValue& line : lines)
        page->texts.append(parseLine(line.toObject(), fontDir));
    return page;
}

SPageStyle* CMouldStyleInfo::at(const Templates& list, int position)
{
    if (position < 0 || position >= kTemplateCount)
        return nullptr;
    return list[position].get();
}

SPageStyle* CMouldStyleInfo::titleStyle(int index) const
{
    QMutexLocker locker(&m_lock);
    return at(m_titles, index);
}

SPageStyle* CMouldStyleInfo::startEndStyle(int index) const
{
    QMutexLocker locker(&m_lock);
    // Cell 1 is position 0, which is folder 1; cell 0 becomes -1, and at() answers null for it.
    return at(m_startEnds, index - 1);
}
