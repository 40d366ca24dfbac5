// The slideshow side of the hub: the opener and ending pages, the slide
// titles and the title style that QML edits.
#include "hub/CModelManager.h"

#include "base/CGlobalValue.h"
#include "base/Utilities.h"
#include "editor/CImgEditProperty.h"
#include "hub/CPreviewDataModel.h"
#include "hub/HubLog.h"
#include "records/SImageModelData.h"
#include "slideshow/CMouldStyleInfo.h"
#include "slideshow/CPageModel.h"
#include "slideshow/CTextStyle.h"
#include "records/SPageStyle.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {

const QString kNoPage = QStringLiteral("qrc:///res/page/0.png");

} // namespace

void CModelManager::initSlideshow()
{
    m_startPic = kNoPage;
    m_endPic = kNoPage;
    m_pageModel = new CPageModel(this);
    m_textStyle = new CTextStyle(this);
    m_mouldStyleInfo = new CMouldStyleInfo(this);
    // The templates load while the main window comes up.
    m_mouldStyleInfo->start();
    // Every way out of the editor or the slideshow (the back button, a tool
    // bar view, a node of the tree) keeps the edit shown in its photo, before
    // anything else is shown. Every entry into the slideshow starts at its
    // first slide, so the canvas, the strip and the counter name the same
    // one, whatever the grid or the last show left current.
    connect(CGlobalValue::instance(), &CGlobalValue::currentViewChanged, this, [this] {
        storeHeldEdit();
        const QString view = CGlobalValue::instance()->currentView();
        if (view != QLatin1String("Slideshow")) {
            letGoOfSlideTitle(); // leaving the slideshow keeps the title typed
            if (view == QLatin1String("Edit"))
                showCurrentAmongShown();
            return;
        }
        setImgIndex(0);
        // The editor's own photo is only selected again: its title still has
        // to be shown.
        SImageModelData* current = m_previewModel->itemAt(m_imgDataIndex);
        if (current && current != m_titleItem)
            showSlideTitle(current);
    });
    // Any edit of the shown title, made through QML, marks it to be kept.
    connect(m_textStyle, &CTextStyle::styleChanged, this, [this] { m_titleEdited = true; });
}

void CModelManager::registerSlideshowQml(QQmlEngine* engine)
{
    qmlRegisterUncreatableType<CPageModel>("com.olmiro.model", 1, 0, "PageModel", QStringLiteral("Cannot create"));
    engine->rootContext()->setContextProperty(QStringLiteral("CTextStyle"), m_textStyle);
}

void CModelManager::setHasTxt(bool value)
{
    m_hasTxt = value;
    emit hasTxtChanged();
}

void CModelManager::setStartPic(const QString& value)
{
    if (m_startPic == value)
        return;
    m_startPic = value;
    emit startPicChanged();
}

void CModelManager::setEndPic(const QString& value)
{
    if (m_endPic == value)
        return;
    m_endPic = value;
    emit endPicChanged();
}

void CModelManager::setAnimalIndex(int value)
{
    if (m_animalIndex == value)
        return;
    m_animalIndex = value;
    m_titleEdited = true;
    emit animalIndexChanged();
}

bool CModelManager::showSlideshowPage(int index)
{
    // The slides are the photos the view shows, which a filter may make
    // fewer than the node holds.
    if (index >= 0 && index < m_previewModel->showlength())
        return false;
    if (index < 0)
        showPageStart();
    else
        showPageEnd();
    setImgDataIndex(-1);
    return true;
}

void CModelManager::showSlideTitle(SImageModelData* item)
{
    keepSlideTitle();
    m_pageModel->clear();
    setHasTxt(false);
    if (item->title) {
        // Saving again without picking a template keeps the slide's own title.
        m_currentTitle.reset(item->title->clone());
        m_textStyle->loadFromTitle(m_currentTitle.get());
        setHasTxt(true);
    }
    setAnimalIndex(item->animalIndex);
    m_titleItem = item;
    m_titleEdited = false; // what the canvas shows now is the record
}

void CModelManager::addCurImgText(int index)
{
    setHasTxt(false);
    const SPageStyle* chosen = m_mouldStyleInfo->titleStyle(index);
    if (!chosen) {
        qCDebug(lcHub) << "no title template" << index;
        return;
    }
    m_currentTitle.reset(chosen->clone());
    m_textStyle->loadFromTitle(m_currentTitle.get());
    setHasTxt(true);
    m_titleEdited = true;
}

void CModelManager::removeCurImgText()
{
    setHasTxt(false);
    m_titleEdited = true;
}

void CModelManager::saveCurTitle()
{
    SImageModelData* item = m_previewModel->itemAt(m_imgDataIndex);
    // Only the slide whose title the canvas shows: the editor's "OK", or a
    // page, has none to give.
    if (!item || item != m_titleItem)
        return;
    storeSlideTitle(item);
}

void CModelManager::storeSlideTitle(SImageModelData* item)
{
    std::unique_ptr<SPageStyle> title;
    if (m_hasTxt && m_currentTitle)
        title.reset(m_textStyle->fillTitle(m_currentTitle->clone()));
    m_previewModel->setTitle(item, std::move(title));
    item->animalIndex = m_animalIndex;
    m_titleEdited = false;
}

void CModelManager::keepSlideTitle()
{
    if (m_titleItem && m_titleEdited)
        storeSlideTitle(m_titleItem);
}

void CModelManager::letGoOfSlideTitle()
{
    keepSlideTitle();
    m_titleItem = nullptr;
    m_titleEdited = false;
    setHasTxt(false);
}

void CModelManager::showPage(const SPageStyle* page, int index, bool isOpener)
{
    // The page takes the editor's picture and view: the photo before keeps
    // its edit and its title.
    letGoOfSlideTitle();
    letGoOfHeldPhoto();
    setIsLike(false);
    setHasTxt(false);
    m_imgIndex = index;
    emit imgIndexChanged();
    m_pageModel->clear();
    // A page is shown upright and whole, not with the last photo's rotation,
    // flip or zoom.
    m_editProperty->reset();
    if (!page) {
        setImgMem(QString());
        return;
    }
    m_pageModel->setPicPath(page->pic);
    m_pageModel->setTexts(page->texts);
    const QString url = page->pic.isEmpty() ? kNoPage : toFileUrl(page->pic);
    if (isOpener)
        setStartPic(url);
    else
        setEndPic(url);
    setImgMem(page->pic.isEmpty() ? QString() : QStringLiteral("image://mem/") + page->pic);
}

void CModelManager::showPageStart()
{
    showPage(m_opener.get(), -1, true);
}

void CModelManager::showPageEnd()
{
    showPage(m_ending.get(), m_previewModel->showlength(), false);
}

void CModelManager::choosePage(int index, bool isOpener)
{
    std::unique_ptr<SPageStyle>& page = isOpener ? m_opener : m_ending;
    // The model points into the page's lines: it lets go before the page does.
    m_pageModel->clear();
    const SPageStyle* chosen = m_mouldStyleInfo->startEndStyle(index);
    page.reset(chosen ? chosen->clone() : nullptr);
    if (page) {
        isOpener ? showPageStart() : showPageEnd();
        return;
    }
    setImgMem(QString());
    if (isOpener)
        setStartPic(kNoPage);
    else
        setEndPic(kNoPage);
}

void CModelManager::setPageStart(int index)
{
    choosePage(index, true);
}

void CModelManager::setPageEnd(int index)
{
    choosePage(index, false);
}
