// The slideshow side of the hub that plays and exports: the renderer and
// what QML reaches of it.
#include "hub/CModelManager.h"

#include "base/Utilities.h"
#include "export/CExportPro.h"
#include "hub/CPreviewDataModel.h"
#include "hub/HubLog.h"
#include "slideshow/CLoadImage.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/LTPreViewVideo.h"
#include "records/SPageStyle.h"

#include "Fadrimo.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// A decimal integer, 0 when the text is not one.
int number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void CModelManager::initPreviewVideo()
{
    // A child: its destructor stops the run and waits for it.
    m_previewVideo = new LTPreViewVideo(this);
    // The export dialog's video export renders the show into a file.
    connect(m_exportPro, &CExportPro::videoExportRequested, this,
            [this](const QString& folder, const QString& name, const QString& fourcc, const QString& fps,
                   const QString& size, const QString& suffix) {
                startNewPreview(folder, name, fourcc, fps, size, suffix, false);
            });
}

void CModelManager::registerPreviewVideoQml(QQmlEngine* engine)
{
    qmlRegisterType<CLoadImage>("com.olmiro.qml", 1, 0, "LoadImage");
    engine->rootContext()->setContextProperty(QStringLiteral("PreviewVideo"), m_previewVideo);
}

void CModelManager::startPreview(const QString& file, const QString& code, const QString& format, bool isPreview)
{
    // The video reads the records: the edit and the title on screen are
    // stored first.
    storeHeldEdit();
    keepSlideTitle();
    m_previewVideo->setOutput(file, code, QString(), format, 25.0, QSize(1280, 720));
    m_previewVideo->startVideo(m_opener.get(), m_ending.get(), m_previewModel->getShowAllList(), !isPreview);
}

void CModelManager::startNewPreview(const QString& file, const QString& name, const QString& fourcc,
                                    const QString& fps, const QString& size, const QString& format, bool isPreview)
{
    // "1920*1080"; the renderer takes a size or rate it cannot use as its default.
    const int star = size.indexOf(QLatin1Char('*'));
    const int width = star < 0 ? 0 : number(size.left(star));
    const int height = star < 0 ? 0 : number(size.mid(star + 1));
    const double rate = fps.toDouble();
    // The video reads the records: the edit and the title on screen are
    // stored first.
    storeHeldEdit();
    keepSlideTitle();
    qCDebug(lcHub) << "slideshow video" << file << name << fourcc << rate << width << height << format << isPreview;
    m_previewVideo->setOutput(file, name, fourcc, format, rate, QSize(width, height));
    m_previewVideo->startVideo(m_opener.get(), m_ending.get(), m_previewModel->getShowAllList(), !isPreview);
}

double CModelManager::showSeconds() const
{
    return LTPreViewVideo::showSeconds(m_opener.get(), m_ending.get(), m_previewModel->getShowAllList());
}

QString CModelManager::titlePreview(int index) const
{
    const SPageStyle* page = m_mouldStyleInfo->titleStyle(index);
    return page && !page->pic.isEmpty() ? toFileUrl(page->pic) : QString();
}

QString CModelManager::pagePreview(int index) const
{
    const SPageStyle* page = m_mouldStyleInfo->startEndStyle(index);
    return page && !page->pic.isEmpty() ? toFileUrl(page->pic) : QStringLiteral("qrc:///res/page/0.png");
}

QStringList CModelManager::transitionNames() const
{
    QStringList names;
    for (int kind = 0; kind < Fadrimo::kindCount(); ++kind)
        names.append(QString::fromStdString(Fadrimo::kindName(kind)));
    return names;
}

QStringList CModelManager::fileNames(const QStringList& paths) const
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}
