#pragma once

#include "records/SClipRect.h"
#include "records/SPhotoEdit.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CExportPro;
class CFaceProcess;
class CPrint;
class CMouldStyleInfo;
class CPageModel;
class CTextStyle;
class LTPreViewVideo;
struct SPageStyle;
class CImgEditProperty;
class CImgEditProvider;
class CImgLoadThread;
class CSaveImgTasker;
struct SEditPicture;
class CFilterModel;
class CNaviTreeItem;
class CNaviTreeModel;
class CPreviewDataModel;
struct SNaviNodeData;
class QQmlEngine;
struct SClassifyGroup;
struct SImageModelData;

// The one object through which the browsing pages reach the library: owns the
// models, remembers the node shown and the current photo.
class CModelManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int imgIndex READ imgIndex WRITE setImgIndex NOTIFY imgIndexChanged)
    Q_PROPERTY(int imgDataIndex READ imgDataIndex WRITE setImgDataIndex NOTIFY imgDateIndexChanged)
    Q_PROPERTY(bool isLike READ isLike WRITE setIsLike NOTIFY isLikeChanged)
    Q_PROPERTY(QString imgMem READ imgMem WRITE setImgMem NOTIFY imgMemChanged)
    Q_PROPERTY(bool hasTxt READ hasTxt WRITE setHasTxt NOTIFY hasTxtChanged)
    Q_PROPERTY(QString startPic READ startPic WRITE setStartPic NOTIFY startPicChanged)
    Q_PROPERTY(QString endPic READ endPic WRITE setEndPic NOTIFY endPicChanged)
    Q_PROPERTY(int animalIndex READ animalIndex WRITE setAnimalIndex NOTIFY animalIndexChanged)

public:
    explicit CModelManager(QObject* parent = nullptr);
    ~CModelManager() override;

    void registerQml(QQmlEngine* engine);

    int imgIndex() const { return m_imgIndex; }
    void setImgIndex(int index);
    int imgDataIndex() const { return m_imgDataIndex; }
    void setImgDataIndex(int index);
    bool isLike() const { return m_isLike; }
    void setIsLike(bool value);
    QString imgMem() const { return m_imgMem; }
    void setImgMem(const QString& value);

    // Appends freshly imported photos to the preview when node is the one shown.
    void appendViewData(const QModelIndex& node, const QList<SImageModelData*>& items);
    QModelIndex shownNode() const { return m_shownNode; }

    Q_INVOKABLE CNaviTreeModel* naviModel() const { return m_naviModel; }
    Q_INVOKABLE CPreviewDataModel* previewModel() const { return m_previewModel; }
    Q_INVOKABLE CFilterModel* filterModel() const { return m_filterModel; }
    Q_INVOKABLE void loadViewData(const QModelIndex& index);
    Q_INVOKABLE void removeSelected();
    Q_INVOKABLE void nextImg() { setImgIndex(m_imgIndex + 1); }
    Q_INVOKABLE void preImg() { setImgIndex(m_imgIndex - 1); }
    Q_INVOKABLE void removeCurrent();
    Q_INVOKABLE void openLocalPath(int index);
    Q_INVOKABLE int viewDataLenth() const;
    Q_INVOKABLE int selectedItemsCount() const;
    Q_INVOKABLE void setStars(int n);
    Q_INVOKABLE void selectAll(bool isSelected = true);
    Q_INVOKABLE QString configPath() const;
    Q_INVOKABLE void addRemark(const QString& remark);

    // Auto Sort and the collections of the navigation tree.
    CFaceProcess* faceProcessor() const { return m_faceProcess; }
    Q_INVOKABLE void classify(bool dealInBackground = true);
    Q_INVOKABLE void stopClassify();
    Q_INVOKABLE void clearFaceData();
    Q_INVOKABLE void addDroppedData(const QModelIndex& index);
    Q_INVOKABLE void addLike();
    Q_INVOKABLE void addLike(int index);
    Q_INVOKABLE void removeLike();
    Q_INVOKABLE void addTag(const QString& tag, int numCount);
    Q_INVOKABLE void renameTreeNodeName(const QModelIndex& index, const QString& newName);
    Q_INVOKABLE void deleteTreeNode(const QModelIndex& index);

    // Slideshow: the opener and ending pages and the slide titles.
    bool hasTxt() const { return m_hasTxt; }
    void setHasTxt(bool value);
    QString startPic() const { return m_startPic; }
    void setStartPic(const QString& value);
    QString endPic() const { return m_endPic; }
    void setEndPic(const QString& value);
    int animalIndex() const { return m_animalIndex; }
    void setAnimalIndex(int value);
    Q_INVOKABLE CPageModel* pageModel() const { return m_pageModel; }
    CTextStyle* textStyle() const { return m_textStyle; }
    CMouldStyleInfo* mouldStyleInfo() const { return m_mouldStyleInfo; }
    // The chosen pages, read by the renderer; null for none.
    SPageStyle* opener() const { return m_opener.get(); }
    SPageStyle* ending() const { return m_ending.get(); }
    Q_INVOKABLE void addCurImgText(int index);
    Q_INVOKABLE void removeCurImgText();
    Q_INVOKABLE void showPageStart();
    Q_INVOKABLE void showPageEnd();
    Q_INVOKABLE void setPageStart(int index);
    Q_INVOKABLE void setPageEnd(int index);
    // Saving a slide ("OK", a transition click): the slide the canvas shows
    // gets the edited title (or none) and the transition chosen. Every other
    // way out of the slide (a switch, a page, Preview, Export, another view)
    // stores a changed title the same way.
    Q_INVOKABLE void saveCurTitle();

    // Slideshow video: preview (isPreview) or export through the renderer,
    // the context property "PreviewVideo". size is "width*height".
    Q_INVOKABLE void startPreview(const QString& file, const QString& code, const QString& format = ".mp4",
                                  bool isPreview = true);
    Q_INVOKABLE void startNewPreview(const QString& file, const QString& name, const QString& fourcc,
                                     const QString& fps = "25.0", const QString& size = "1280*720",
                                     const QString& format = ".mp4", bool isPreview = true);
    LTPreViewVideo* previewVideo() const { return m_previewVideo; }
    // The template pictures the slideshow panels show, as URLs.
    Q_INVOKABLE QString titlePreview(int index) const;
    // How long the show's video lasts, in seconds.
    Q_INVOKABLE double showSeconds() const;
    Q_INVOKABLE QString pagePreview(int index) const;
    // The names of the transition kinds, by kind.
    Q_INVOKABLE QStringList transitionNames() const;
    // The file name of each path, for lists that show files by name.
    Q_INVOKABLE QStringList fileNames(const QStringList& paths) const;

    // The photo editor (CModelManagerEditor.cpp).
    CImgEditProperty* editProperty() const { return m_editProperty; }
    CImgEditProvider* editProvider() const;
    CSaveImgTasker* saveImgTasker() const { return m_saveTasker; }
    const SClipRect* currentClip() const;
    Q_INVOKABLE bool saveCurInfo();
    Q_INVOKABLE void saveTasker();
    Q_INVOKABLE void saveClip(int picW, int picH, int clipX, int clipY, int clipW, int clipH);
    // While any holder keeps it (a crop dialog open on it), the editor holds
    // on to the photo it shows: a photo switched to meanwhile is put in its
    // place only when every holder has let go or gone.
    Q_INVOKABLE void keepHeldPhoto(QObject* holder, bool keep);
    // Stores the edit the editor holds into its photo, with its files, as a
    // switch does: on every way out of the editor and the slideshow.
    Q_INVOKABLE void storeHeldEdit();
    Q_INVOKABLE void faceProcess();

public slots:
    // Grows the filter bar's format and camera lists as files are imported.
    void onFormatCamerainfo(const QString& format, const QString& camera);
    // Rebuilds "Face", "Date", "Place" and "Selection" from the finished Auto Sort.
    void doClassify();
    void onSaveSuccess(quint64 job, const QString& colorFile, const QString& lastFile);
    void onSaveFailed(quint64 job, const QString& reason);

signals:
    void imgIndexChanged();
    void imgDateIndexChanged();
    void isLikeChanged();
    void imgMemChanged();
    void modelDataChange();
    void startPicChanged();
    void endPicChanged();
    void animalIndexChanged();
    void hasTxtChanged();
    // An edit could not be saved; the photo keeps its earlier pictures.
    void sigSaveFailed(const QString& message);

private:
    void initNaviRoots();
    void showPhoto(int index);
    // Entering the editor: the current photo at its place among the photos
    // shown, the first of them when it is hidden.
    void showCurrentAmongShown();
    CNaviTreeItem* shownItem() const;
    void dropFromShownNode(const QList<SImageModelData*>& items);
    void initCollections();
    void likeItems(const QList<SImageModelData*>& items);
    bool replaceChildren(const QString& nodePath, const QList<SNaviNodeData*>& children);
    bool rebuildDates(const QList<SClassifyGroup*>& groups);
    bool addFeatured(const QList<SImageModelData*>& photos);
    void showAllIfShownNodeWent(bool wasShown);

    CNaviTreeModel* m_naviModel;
    CPreviewDataModel* m_previewModel;
    CFilterModel* m_filterModel;
    bool m_isLike = false;
    int m_imgIndex = -1;
    int m_imgDataIndex = -1;
    QString m_imgMem;
    QPersistentModelIndex m_shownNode;
    CFaceProcess* m_faceProcess = nullptr;
    QStringList m_noDrop;
    // Nodes taken out of the tree stay allocated until the hub goes, so an
    // index QML still holds never points at freed memory.
    std::vector<std::unique_ptr<CNaviTreeItem>> m_detachedNodes;
    void keepDetached(CNaviTreeItem* node);
    // Takes every child off node in one announced removal; they are kept detached.
    void detachChildren(const QModelIndex& index, CNaviTreeItem* node);

    void initSlideshow();
    void registerSlideshowQml(QQmlEngine* engine);
    // In the slideshow, index -1 is the opener page and the row count the
    // ending page; true when index was one of them.
    bool showSlideshowPage(int index);
    void showSlideTitle(SImageModelData* item);
    // The one store of a slide's title: the title the canvas shows (or none)
    // and the transition chosen go into item's record.
    void storeSlideTitle(SImageModelData* item);
    // Before the shown title goes or is read (a switch, a page, Preview,
    // Export, another view), a changed one is stored as "OK" stores it.
    void keepSlideTitle();
    // The canvas is about to show no slide's title.
    void letGoOfSlideTitle();
    void showPage(const SPageStyle* page, int index, bool isOpener);
    void choosePage(int index, bool isOpener);

    CPageModel* m_pageModel = nullptr;
    CTextStyle* m_textStyle = nullptr;
    CMouldStyleInfo* m_mouldStyleInfo = nullptr;
    std::unique_ptr<SPageStyle> m_opener;
    std::unique_ptr<SPageStyle> m_ending;
    std::unique_ptr<SPageStyle> m_currentTitle;
    // The slide whose title the canvas shows; null on a page and outside the
    // slideshow.
    SImageModelData* m_titleItem = nullptr;
    // The shown title or transition differ from what m_titleItem's record holds.
    bool m_titleEdited = false;
    bool m_hasTxt = false;
    QString m_startPic;
    QString m_endPic;
    int m_animalIndex = 0;

    // Usage events (CModelManagerUsage.cpp).
    void countNavigation(const QModelIndex& index) const;
    void countClassify(bool dealInBackground) const;
    // The photo editor.
    void initEditor();
    void registerEditorQml(QQmlEngine* engine);
    void loadEditorPhoto(SImageModelData* item);
    void onImageLoaded(quint64 serial, const std::shared_ptr<SEditPicture>& picture);
    // The photo whose picture, crop, colours and turn the editor holds: the
    // current one once its load has landed.
    SImageModelData* heldPhoto() const;
    // The crop, turn, flip and colours the editor shows, as one value.
    SPhotoEdit shownEdit() const;
    // The one store of an edit: the shown edit goes into the photo's record,
    // and its files are written when they do not show it yet (Always: "OK",
    // which writes them again at the view's zoom).
    enum class StoreFiles { WhenChanged, Always };
    void storeEdit(SImageModelData* item, StoreFiles files);
    void startSave(SImageModelData* item);
    void writeEditFiles(SImageModelData* item, const SPhotoEdit& edit);
    // The photo's files and the edit they show, set together.
    void setEditFiles(SImageModelData* item, const QString& colorFile, const QString& lastFile,
                      const SPhotoEdit& shows);
    // Whether a save on its way writes the files of that edit of item.
    bool filesComing(const SImageModelData* item, const SPhotoEdit& edit) const;
    // A current photo among those shown.
    bool hasCurrentPhoto() const;
    // The editor is about to show something else than the held photo.
    void letGoOfHeldPhoto();
    // Keeps the held photo while any holder is left; else puts in the photo
    // that landed meanwhile.
    void applyPhotoHolds();
    CImgEditProperty* m_editProperty = nullptr;
    // The hub's child until it is registered; then the engine owns it.
    QPointer<CImgEditProvider> m_editProvider;
    CSaveImgTasker* m_saveTasker = nullptr;
    struct PendingSave
    {
        SImageModelData* item = nullptr;
        SPhotoEdit edit; // the edit its files show
    };
    QHash<quint64, PendingSave> m_pendingSaves; // save job to its photo
    CImgLoadThread* m_imgLoader = nullptr;
    quint64 m_loadSerial = 0;
    SImageModelData* m_loadItem = nullptr;
    // The serial whose picture the editor holds (m_loadSerial once it landed).
    quint64 m_heldSerial = 0;
    // The photo whose picture the editor shows, even while another is on its way.
    SImageModelData* m_heldItem = nullptr;
    bool m_keepHeld = false;
    QList<QPointer<QObject>> m_photoHolders;
    // The current photo's picture, landed while the held one was kept.
    quint64 m_deferredSerial = 0;
    std::shared_ptr<SEditPicture> m_deferred;
    // A save asked for while the current photo's load was on its way runs
    // when it lands; a further switch drops it.
    enum class WaitingSave { None, State, Files };
    WaitingSave m_waitingSave = WaitingSave::None;

    // The slideshow renderer (CModelManagerSlideshow.cpp).
    void initPreviewVideo();
    void registerPreviewVideoQml(QQmlEngine* engine);
    LTPreViewVideo* m_previewVideo = nullptr;

public:
    // Photo export and printing.
    CExportPro* exportPro() const { return m_exportPro; }
    CPrint* printer() const { return m_print; }

private:
    void initExport();
    void registerExportQml(QQmlEngine* engine);

    CExportPro* m_exportPro = nullptr;
    CPrint* m_print = nullptr;
};
