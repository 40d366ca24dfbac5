#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMutex>
#include <QRectF>
#include <QStringList>

#include <memory>

struct SImageModelData;
struct SPageStyle;

// The photos of the navigation node being shown, served to QML with one role
// per field, plus the show list: the rows in the order the proxy shows them.
class CPreviewDataModel : public QAbstractListModel
{
    Q_OBJECT
    // The photos the shown view lists, after its filter: the slideshow's
    // slides are these, not every photo of the node.
    Q_PROPERTY(int showCount READ showlength NOTIFY showListChanged)

public:
    enum Roles {
        PathRole = Qt::UserRole + 1,
        NameRole,
        ColorRole,
        EffectRole,
        TimeRole,
        LocationRole,
        FaceRole,
        TagRole,
        ApertureRole,
        ShutterRole,
        IsoRole,
        ResolutionRole,
        SelectedRole,
        ShapeRole,
        WidthRole,
        HeightRole,
        CameraRole,
        LikeRole,
        SelfRatingRole,
        SizeRole,
        ResoluSizeRole,
        DataIndexRole,
    };
    Q_ENUM(Roles)

    explicit CPreviewDataModel(QObject* parent = nullptr);
    ~CPreviewDataModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void setSource(const QList<SImageModelData*>& list);
    Q_INVOKABLE bool insert(int index, SImageModelData* p);
    Q_INVOKABLE bool append(SImageModelData* p);
    Q_INVOKABLE bool remove(int index);
    Q_INVOKABLE int remove(SImageModelData* p);
    Q_INVOKABLE bool removeSelected();
    // The item's slide title: addText replaces (and frees) the old one; false
    // for an invalid row or no style, which is then freed.
    bool addText(int index, std::unique_ptr<SPageStyle> style);
    bool removeText(int index);
    // The slide title of item, also of one the rows no longer show (null for
    // none); the old one is freed.
    void setTitle(SImageModelData* item, std::unique_ptr<SPageStyle> title);
    Q_INVOKABLE void clear();
    Q_INVOKABLE int length() const { return rowCount(); }
    Q_INVOKABLE bool isValid(int index) const;
    Q_INVOKABLE QString head(int index) const;
    Q_INVOKABLE bool toggleSelected(int index);
    Q_INVOKABLE bool setSelected(int index, bool isSelect);
    Q_INVOKABLE void setStarts(int index, int n);
    Q_INVOKABLE int getCurrentIndex() const { return m_currentIndex; }
    Q_INVOKABLE void setCurrentIndex(int index) { m_currentIndex = index; }
    Q_INVOKABLE QString getFilePath(int index) const;
    Q_INVOKABLE void getExifInfo();
    Q_INVOKABLE void clearShowlistindex() { m_showList.clear(); }
    Q_INVOKABLE void addShowlistindex(int p) { m_showList.append(p); }
    // The whole shown order in one call, after a filter or sort pass.
    Q_INVOKABLE void setShowlist(const QList<int>& rows)
    {
        m_showList = rows;
        emit showListChanged();
    }
    Q_INVOKABLE int getShowlistindex(int index) const { return m_showList.value(index, -1); }
    Q_INVOKABLE QList<SImageModelData*> getShowSelectedList() const;
    Q_INVOKABLE QList<SImageModelData*> getShowAllList() const;
    Q_INVOKABLE int showlength() const { return m_showList.size(); }

    // Selection over every shown row (the show list), not only over the cells
    // a view happens to have made: select all and none, and the rubber band
    // of a grid computed from its geometry. Both return how many shown rows
    // end up selected.
    Q_INVOKABLE int selectShown(bool isSelect);
    // Shown position p sits in column p % columns, row p / columns, on cells of
    // cellWidth x cellHeight; a cell shrunk by inset on each side that
    // intersects band is selected, every other shown row is unselected.
    Q_INVOKABLE int selectBand(const QRectF& band, int columns, qreal cellWidth, qreal cellHeight, qreal inset);

    bool appendList(const QList<SImageModelData*>& list);
    QList<SImageModelData*> selectedItems() const;
    QList<SImageModelData*> allItems() const;
    SImageModelData* itemAt(int row) const;
    void setEditFiles(int row, const QString& colorFile, const QString& lastFile);
    void setTag(int row, const QString& tag);

    // Bulk operations: each walks the rows once and announces once (a reset,
    // or one signal per run of neighbouring rows). Items that are not rows
    // of the model are skipped; each returns how many rows it changed.
    int removeItems(const QList<SImageModelData*>& items);
    int selectAllRows(bool isSelect);
    // Leaves only row selected (none for a row out of range).
    int selectOnly(int row);
    int setTagOf(const QList<SImageModelData*>& items, const QString& tag);
    int setLikeOf(const QList<SImageModelData*>& items, bool like);
    // Puts the items in front of the rows, in their order, in one insertion.
    bool prependList(const QList<SImageModelData*>& list);
    // The row of item, or -1 when it is no row of the model.
    int rowOf(const SImageModelData* item) const;

signals:
    void showListChanged();
    void sendBasicInfo(const QString& name, const QString& dimensions, const QString& size, const QString& format,
                       const QString& creationDate, const QString& modificationDate, const QString& remark);
    void sendExifInfo1(const QString& title, const QString& author, int selfRating, const QString& tag);
    void sendExifInfo2(const QString& dataTaken, const QString& aperture, const QString& shutterSpeed,
                       const QString& iso, const QString& exposureCompensation, const QString& exposuProgram,
                       const QString& focalLength, const QString& largestAperture, const QString& flash,
                       const QString& camera, const QString& gps);

private:
    void renumber();
    // Sets the selected flag of the shown position p to wanted(p) and
    // announces the rows that changed, in contiguous runs.
    template <typename Wanted>
    int applyShownSelection(Wanted wanted);
    bool storeRole(SImageModelData* item, const QVariant& value, int role);
    void announceRuns(QVector<int> rows, const QVector<int>& roles);
    template <typename Change>
    int changeItems(const QList<SImageModelData*>& items, int role, Change change);

    QStringList m_headers;
    QList<SImageModelData*> m_items; // not owned
    QList<int> m_showList;
    // Guards the rows against a reader on another thread; change signals are
    // always emitted outside it, so a view reacting at once cannot deadlock.
    mutable QMutex m_lock;
    int m_currentIndex = -1;
};
