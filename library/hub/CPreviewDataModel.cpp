/*
 * Holds the photo records as a flat list, m_items, and beside it m_showList, the rows to show in
 * their display order. The records are borrowed: the model drops pointers and does not delete what
 * they point to. Each record carries its own row in dataIndex, which renumber() restores when the
 * list changes, so rowOf() finds a record without a search. Records and lists are changed under
 * m_lock, and the views are told once it is released. Edits of one field go through setData(),
 * while bulk changes collect the changed rows and pass them to announceRuns().
 */
#include "hub/CPreviewDataModel.h"

#include "base/CGlobalValue.h"
#include "hub/HubLog.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "thumbnails/CImgProvider.h"

#include <QDebug>
#include <QMutexLocker>
#include <QUrl>

#include <algorithm>

CPreviewDataModel::CPreviewDataModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_headers{QStringLiteral("Name"),       QStringLiteral("Favorites"), QStringLiteral("Rate"),
                QStringLiteral("Time"),       QStringLiteral("Aperture"),  QStringLiteral("Shutter"),
                QStringLiteral("ISO"),        QStringLiteral("Resolution"), QStringLiteral("Storage location")}
{
}

CPreviewDataModel::~CPreviewDataModel()
{
    // Lets go of the pointers only; the records outlive the model.
    clear();
}

int CPreviewDataModel::rowCount(const QModelIndex& parent) const
{
    // A list: no row has children.
    if (parent.isValid())
        return 0;
    return m_items.size();
}

int CPreviewDataModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_headers.size();
}

QVariant CPreviewDataModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which itemAt() gives null, so the lookup may come before
    // the test.
    const SImageModelData* item = itemAt(index.row());
    if (!index.isValid() || !item || !item->info)
        return QVariant();
    // Only info is tested: a record that has info must have both basic and exif set.
    const SBasicInfo& basic = *item->info->basic;
    const SExifInfo& exif = *item->info->exif;
    switch (role) {
    case PathRole: return basic.path;
    case NameRole: return basic.name;
    // A photo without a colour file falls back to its original.
    case ColorRole: return item->colorFile.isEmpty() ? basic.path : item->colorFile;
    case EffectRole:
        // An edit's picture is kept unturned for the editor; the views show
        // it turned and flipped by the edit it was saved with, which the
        // record's may pass while newer files are written.
        if (!item->lastFile.isEmpty())
            return CImgProvider::turnedId(item->lastFile, item->filesEdit.rotate, item->filesEdit.flipState);
        return CImgProvider::turnedId(basic.path, 0, 0);
    case TimeRole: return basic.time;
    case LocationRole: return exif.place;
    case FaceRole: return exif.face;
    case TagRole: return exif.tag;
    case ApertureRole: return exif.fNumber;
    case ShutterRole: return exif.exposureTime;
    case IsoRole: return exif.iso;
    // A photo 4000 wide and 3000 high reads "4000 X 3000".
    case ResolutionRole: return QStringLiteral("%1 X %2").arg(exif.width).arg(exif.height);
    case SelectedRole: return item->selected;
    // 0 is wider than high, 1 is higher than wide and 2 is equal sides, which includes a photo
    // whose size is still 0 by 0.
    case ShapeRole: return exif.height < exif.width ? 0 : (exif.width < exif.height ? 1 : 2);
    case WidthRole: return exif.width;
    case HeightRole: return exif.height;
    case CameraRole: return exif.camera;
    case LikeRole: return item->like;
    case SelfRatingRole: return exif.rating;
    case SizeRole: return basic.size;
    // Widened before multiplying: 50000 by 50000 is 2,500,000,000, more than a 32-bit int holds.
    case ResoluSizeRole: return static_cast<qint64>(exif.width) * exif.height;
    case DataIndexRole: return item->dataIndex;
    default:
        // Qt's own roles (size hint, font, ...) have no value here.
        return role < Qt::UserRole ? QVariant() : QVariant(QStringLiteral("<unknown>"));
    }
}

// Writes one field and sends no signal. The caller holds m_lock and has checked that info is set.
// False means the role can't be written, as with DataIndexRole, which belongs to renumber(). A
// value that doesn't convert is stored as 0, false or empty text, as QVariant gives it.
bool CPreviewDataModel::storeRole(SImageModelData* item, const QVariant& value, int role)
{
    SBasicInfo& basic = *item->info->basic;
    SExifInfo& exif = *item->info->exif;
    switch (role) {
    case PathRole: basic.path = value.toString(); return true;
    case NameRole: basic.name = value.toString(); return true;
    case ColorRole: item->colorFile = value.toString(); return true;
    case EffectRole: item->lastFile = value.toString(); return true;
    case TimeRole: basic.time = value.toString(); return true;
    case LocationRole: exif.place = value.toString(); return true;
    case FaceRole: exif.face = value.toString(); return true;
    case TagRole: exif.tag = value.toString(); return true;
    case ApertureRole: exif.fNumber = value.toDouble(); return true;
    case ShutterRole: exif.exposureTime = value.toDouble(); return true;
    case IsoRole: exif.iso = static_cast<quint16>(value.toInt()); return true;
    case ResolutionRole:
    case ShapeRole: return true; // derived values: accepted, nothing to store
    case SelectedRole: item->selected = value.toBool(); return true;
    case WidthRole: exif.width = value.toInt(); return true;
    case HeightRole: exif.height = value.toInt(); return true;
    case CameraRole: exif.camera = value.toString(); return true;
    case LikeRole: item->like = value.toBool(); return true;
    case SelfRatingRole: exif.rating = value.toInt(); return true;
    case SizeRole: basic.size = value.toInt(); return true;
    default: return false;
    }
}

bool CPreviewDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    SImageModelData* item = itemAt(index.row());
    if (!index.isValid() || !item || !item->info)
        return false;
    bool stored = false;
    {
        // The inner block frees the lock before dataChanged goes out; a slot that called back into
        // setData() would otherwise ask for it while this call still held it.
        QMutexLocker locker(&m_lock);
        stored = storeRole(item, value, role);
    }
    if (!stored)
        return QAbstractListModel::setData(index, value, role);
    // No roles are named, so the views read them all again. That covers derived values: a new
    // width also changes the resolution, the shape and the pixel count.
    emit dataChanged(index, index, QVector<int>());
    return true;
}

QVariant CPreviewDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractListModel::headerData(section, orientation, role);
}

QHash<int, QByteArray> CPreviewDataModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {PathRole, "path_role"},           {NameRole, "name_role"},         {ColorRole, "color_role"},
        {EffectRole, "effect_role"},       {TimeRole, "time_role"},         {LocationRole, "location_role"},
        {FaceRole, "face_role"},           {TagRole, "tag_role"},           {ApertureRole, "aperture_role"},
        {ShutterRole, "shutter_role"},     {IsoRole, "iso_role"},           {ResolutionRole, "resolution_role"},
        {SelectedRole, "selected_role"},   {ShapeRole, "shape_role"},       {WidthRole, "width_role"},
        {HeightRole, "height_role"},       {CameraRole, "camera_role"},     {LikeRole, "like_role"},
        {SelfRatingRole, "selfrating_role"}, {SizeRole, "size_role"},       {ResoluSizeRole, "resolusize_role"},
        {DataIndexRole, "dataindex_role"},
    };
    return names;
}

// Callers hold m_lock and run this after each insertion or removal. Without it rowOf() would
// compare a record with the wrong row and report it as missing.
void CPreviewDataModel::renumber()
{
    // Written only where it changed: showing the same photos again then
    // leaves every record's memory clean.
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items[row]->dataIndex != row)
            m_items[row]->dataIndex = row;
}

void CPreviewDataModel::setSource(const QList<SImageModelData*>& list)
{
    // One reset: the views re-read everything once.
    beginResetModel();
    {
        QMutexLocker locker(&m_lock);
        // The records held before are only let go, not deleted.
        m_items = list;
        renumber();
        // Whatever filter or order was in force ends here: three photos give the show list 0, 1,
        // 2.
        m_showList.clear();
        m_showList.reserve(list.size());
        for (int row = 0; row < list.size(); ++row)
            m_showList.append(row);
    }
    endResetModel();
    emit showListChanged();
    // An empty source leaves the flag as it was, since an empty list here need not mean that there
    // are no photos at all.
    if (!list.isEmpty())
        CGlobalValue::instance()->setHaveImgFile(true);
}

bool CPreviewDataModel::insert(int index, SImageModelData* p)
{
    // An index equal to the size is allowed and adds at the end; a null record is refused, as the
    // other methods read the records without testing them.
    if (!p || index < 0 || index > m_items.size())
        return false;
    // Qt wants this call before the list changes and its partner after, so that views and
    // persistent indexes can shift their rows.
    beginInsertRows(QModelIndex(), index, index);
    {
        QMutexLocker locker(&m_lock);
        m_items.insert(index, p);
        renumber();
    }
    endInsertRows();
    return true;
}

bool CPreviewDataModel::append(SImageModelData* p)
{
    // New photos go to the front, where the user looks first.
    return insert(0, p);
}

// Adds at the end, unlike append(), which inserts at the front.
bool CPreviewDataModel::appendList(const QList<SImageModelData*>& list)
{
    if (list.isEmpty())
        return false;
    const int first = m_items.size();
    // With 10 photos held and 3 added, the new rows are 10 to 12.
    beginInsertRows(QModelIndex(), first, first + list.size() - 1);
    {
        QMutexLocker locker(&m_lock);
        m_items.append(list);
        renumber();
    }
    endInsertRows();
    return true;
}

bool CPreviewDataModel::remove(int index)
{
    if (!isValid(index))
        return false;
    beginRemoveRows(QModelIndex(), index, index);
    {
        QMutexLocker locker(&m_lock);
        // The title goes with the removal, but the record itself lives on, so a caller that still
        // holds it finds it without one.
        m_items.at(index)->title.reset();
        m_items.removeAt(index);
        renumber();
    }
    endRemoveRows();
    return true;
}

// Returns the row the record had, or -1 when it isn't in the list. It searches by pointer and does
// not rely on dataIndex.
int CPreviewDataModel::remove(SImageModelData* p)
{
    const int row = m_items.indexOf(p);
    if (row >= 0)
        remove(row);
    return row;
}

bool CPreviewDataModel::addText(int index, std::unique_ptr<SPageStyle> style)
{
    // A null style is refused here and does not clear the title; removeText() does that.
    if (!isValid(index) || !style)
        return false;
    QMutexLocker locker(&m_lock);
    m_items.at(index)->title = std::move(style);
    return true;
}

bool CPreviewDataModel::removeText(int index)
{
    if (!isValid(index))
        return false;
    QMutexLocker locker(&m_lock);
    m_items.at(index)->title.reset();
    return true;
}

// Takes the record itself, so it needs no row and works for a photo the model no longer lists. A
// null title clears the old one, which is how CModelManager::storeSlideTitle() stores a slide
// without text. No role carries the title, so no signal is sent.
void CPreviewDataModel::setTitle(SImageModelData* item, std::unique_ptr<SPageStyle> title)
{
    if (!item)
        return;
    QMutexLocker locker(&m_lock);
    item->title = std::move(title);
}

bool CPreviewDataModel::removeSelected()
{
    // Only photos that are both shown and selected go; one that is selected but hidden by a filter
    // stays.
    removeItems(getShowSelectedList());
    CGlobalValue::instance()->setHaveImgFile(!m_items.isEmpty());
    return true;
}

int CPreviewDataModel::rowOf(const SImageModelData* item) const
{
    // A record outside this list may carry a dataIndex left from elsewhere, so the row counts only
    // if it holds this very pointer. The record is read for this and must still be alive.
    if (!item || !isValid(item->dataIndex) || m_items.at(item->dataIndex) != item)
        return -1;
    return item->dataIndex;
}

// Removes many photos in one pass and one reset, where remove() would renumber the list for each.
// Returns how many rows went; records not in the list are ignored, and unlike remove() this leaves
// the titles alone.
int CPreviewDataModel::removeItems(const QList<SImageModelData*>& items)
{
    QVector<bool> gone(m_items.size(), false);
    int count = 0;
    for (const SImageModelData* item : items) {
        const int row = rowOf(item);
        // A record named twice is counted once, so count matches the rows that really go.
        if (row >= 0 && !gone.at(row)) {
            gone[row] = true;
            ++count;
        }
    }
    // Leaving before the reset spares the views a full reload when nothing goes.
    if (count == 0)
        return 0;
    beginResetModel();
    {
        QMutexLocker locker(&m_lock);
        // Old row to new row, so the shown order survives without the removed rows.
        QVector<int> moved(m_items.size(), -1);
        QList<SImageModelData*> kept;
        kept.reserve(m_items.size() - count);
        for (int row = 0; row < m_items.size(); ++row) {
            if (gone.at(row))
                continue;
            // With rows 1 and 3 of five removed, moved holds 0, -1, 1, -1, 2, and a show list of
            // 4, 1, 0 becomes 2, 0.
            moved[row] = kept.size();
            kept.append(m_items.at(row));
        }
        m_items = kept;
        renumber();
        QList<int> shown;
        shown.reserve(m_showList.size());
        for (int row : qAsConst(m_showList))
            if (row >= 0 && row < moved.size() && moved.at(row) >= 0)
                shown.append(moved.at(row));
        m_showList = shown;
    }
    endResetModel();
    emit showListChanged();
    return count;
}

// Covers every row, shown or not, where selectShown() keeps to the show list. Returns the number
// of rows that changed, not the number selected.
int CPreviewDataModel::selectAllRows(bool isSelect)
{
    QVector<int> changed;
    {
        QMutexLocker locker(&m_lock);
        for (int row = 0; row < m_items.size(); ++row) {
            SImageModelData* item = m_items.at(row);
            if (item->selected == isSelect)
                continue;
            item->selected = isSelect;
            changed.append(row);
        }
    }
    // Selecting all makes the last row the current one, whose details getExifInfo() sends;
    // clearing the selection leaves the current row as it was.
    if (isSelect && !m_items.isEmpty())
        m_currentIndex = m_items.size() - 1;
    announceRuns(changed, {SelectedRole});
    return changed.size();
}

// Selects one row and clears the rest in one pass. A row outside the list, such as -1, matches
// nothing and so clears the whole selection.
int CPreviewDataModel::selectOnly(int only)
{
    QVector<int> changed;
    {
        QMutexLocker locker(&m_lock);
        for (int row = 0; row < m_items.size(); ++row) {
            SImageModelData* item = m_items.at(row);
            const bool wanted = row == only;
            if (item->selected == wanted)
                continue;
            item->selected = wanted;
            changed.append(row);
        }
    }
    announceRuns(changed, {SelectedRole});
    return changed.size();
}

// The shared body of the bulk setters. The change functor returns whether it altered the record,
// and only those rows are announced. It runs with m_lock held, so it must write the field directly
// and not go through setData().
template <typename Change>
int CPreviewDataModel::changeItems(const QList<SImageModelData*>& items, int role, Change change)
{
    QVector<int> changed;
    {
        QMutexLocker locker(&m_lock);
        for (SImageModelData* item : items) {
            const int row = rowOf(item);
            // The order of the tests matters: the functors reach through info without checking it,
            // and records not in this list are skipped before they are touched.
            if (row >= 0 && item->info && change(item))
                changed.append(row);
        }
    }
    announceRuns(changed, {role});
    return changed.size();
}

int CPreviewDataModel::setTagOf(const QList<SImageModelData*>& items, const QString& tag)
{
    return changeItems(items, TagRole, [&tag](SImageModelData* item) {
        // Reporting an equal value as unchanged keeps a repeated call from redrawing anything.
        if (item->info->exif->tag == tag)
            return false;
        item->info->exif->tag = tag;
        return true;
    });
}

int CPreviewDataModel::setLikeOf(const QList<SImageModelData*>& items, bool like)
{
    return changeItems(items, LikeRole, [like](SImageModelData* item) {
        if (item->like == like)
            return false;
        item->like = like;
        return true;
    });
}

bool CPreviewDataModel::prependList(const QList<SImageModelData*>& list)
{
    if (list.isEmpty())
        return false;
    beginInsertRows(QModelIndex(), 0, list.size() - 1);
    {
        QMutexLocker locker(&m_lock);
        // The new photos keep their order from row 0 on. With three of them, a shown row 2 becomes
        // 5 below.
        m_items = list + m_items;
        renumber();
        // The shown positions keep pointing at the same photos.
        for (int& row : m_showList)
            row += list.size();
    }
    endInsertRows();
    return true;
}

void CPreviewDataModel::announceRuns(QVector<int> rows, const QVector<int>& roles)
{
    // Outside the lock, one signal per run of neighbouring rows.
    std::sort(rows.begin(), rows.end());
    // unique() drops only neighbouring duplicates, so it needs the sort. Rows 7, 2, 3, 3 end as
    // two signals, 2 to 3 and 7 alone.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int first = 0; first < rows.size();) {
        int last = first;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        emit dataChanged(index(rows.at(first)), index(rows.at(last)), roles);
        first = last + 1;
    }
}

void CPreviewDataModel::clear()
{
    beginResetModel();
    {
        QMutexLocker locker(&m_lock);
        m_items.clear();
    }
    endResetModel();
}

bool CPreviewDataModel::isValid(int index) const
{
    return index >= 0 && index < m_items.size();
}

QString CPreviewDataModel::head(int index) const
{
    // A column out of range gives an empty string.
    return m_headers.value(index);
}

bool CPreviewDataModel::toggleSelected(int index)
{
    const SImageModelData* item = itemAt(index);
    if (!item)
        return false;
    // Goes through setData() for its lock and its signal.
    return setData(this->index(index), !item->selected, SelectedRole);
}

bool CPreviewDataModel::setSelected(int index, bool isSelect)
{
    qCDebug(lcHub) << "L-->index:" << index << " isSelect:" << isSelect;
    if (!isValid(index))
        return false;
    // Selecting a photo also makes it the current one; deselecting leaves the current row where it
    // is, even if it is this one.
    if (isSelect)
        m_currentIndex = index;
    return setData(this->index(index), isSelect, SelectedRole);
}

void CPreviewDataModel::setStarts(int index, int n)
{
    // The rating is stored as given, with no limits applied.
    if (isValid(index))
        setData(this->index(index), n, SelfRatingRole);
}

QString CPreviewDataModel::getFilePath(int index) const
{
    const SImageModelData* item = itemAt(index);
    return item && item->info ? item->info->basic->path : QString();
}

// Answers through signals, not a return value: one for the file and two for its EXIF fields, about
// the current row. If that row is gone or has no info, none is sent and the receivers keep what
// they had.
void CPreviewDataModel::getExifInfo()
{
    const SImageModelData* item = itemAt(m_currentIndex);
    if (!item || !item->info)
        return;
    const SBasicInfo& basic = *item->info->basic;
    const SExifInfo& exif = *item->info->exif;
    // Up to six significant digits without trailing zeros: 2.8 stays "2.8" and 0.008 stays
    // "0.008".
    const auto general = [](double value) { return QString::number(value, 'g', 6); };
    // The size is divided down from bytes to two decimals: 3145728 becomes "3.00  M".
    emit sendBasicInfo(basic.name, basic.dimensions,
                       QStringLiteral("%1  M").arg(basic.size / 1024.0 / 1024.0, 0, 'f', 2), basic.format,
                       basic.created, basic.modified, basic.remark);
    emit sendExifInfo1(exif.title, exif.author, exif.rating, exif.tag);
    emit sendExifInfo2(exif.dateTaken, general(exif.fNumber), general(exif.exposureTime),
                       QStringLiteral("ISO-%1").arg(exif.iso), general(exif.exposureBias),
                       QString::number(exif.exposureProgram), general(exif.focalLength), general(exif.maxAperture),
                       QString::number(exif.flash), exif.camera, exif.gps);
}

// The result follows the show list, so it is in display order, not row order; entries that point
// past the list are skipped.
QList<SImageModelData*> CPreviewDataModel::getShowSelectedList() const
{
    QList<SImageModelData*> out;
    for (int row : m_showList) {
        SImageModelData* item = itemAt(row);
        if (item && item->selected)
            out.append(item);
    }
    return out;
}

// CModelManager hands this list to the slideshow renderer, so the order shown is the order given
// to the video.
QList<SImageModelData*> CPreviewDataModel::getShowAllList() const
{
    QList<SImageModelData*> out;
    for (int row : m_showList)
        if (SImageModelData* item = itemAt(row))
            out.append(item);
    return out;
}

// Goes by rows over the whole list, so selected photos that a filter hides are included.
QList<SImageModelData*> CPreviewDataModel::selectedItems() const
{
    QList<SImageModelData*> out;
    for (SImageModelData* item : m_items)
        if (item->selected)
            out.append(item);
    return out;
}

QList<SImageModelData*> CPreviewDataModel::allItems() const
{
    // The list is a copy, but its pointers lead to the model's own records.
    return m_items;
}

SImageModelData* CPreviewDataModel::itemAt(int row) const
{
    // The bounds test that most readers here lean on: any row is accepted, and one outside the
    // list gives null.
    return isValid(row) ? m_items.at(row) : nullptr;
}

void CPreviewDataModel::setEditFiles(int row, const QString& colorFile, const QString& lastFile)
{
    if (!isValid(row))
        return;
    // Each call announces itself, so views get two signals. An empty lastFile brings EffectRole
    // back to the original photo.
    setData(index(row), colorFile, ColorRole);
    setData(index(row), lastFile, EffectRole);
}

void CPreviewDataModel::setTag(int row, const QString& tag)
{
    if (isValid(row))
        setData(index(row), tag, TagRole);
}

// Asks wanted() about each position in the show list, which differs from the row once photos are
// filtered or sorted. Photos that aren't shown keep their selection. It returns how many shown
// photos are now selected, while only those that changed are announced. wanted() runs under m_lock
// and must not call a method that takes it.
template <typename Wanted>
int CPreviewDataModel::applyShownSelection(Wanted wanted)
{
    QVector<int> changed;
    int selected = 0;
    {
        QMutexLocker locker(&m_lock);
        for (int position = 0; position < m_showList.size(); ++position) {
            const int row = m_showList.at(position);
            if (row < 0 || row >= m_items.size())
                continue; // a stale entry of the show list selects nothing
            SImageModelData* item = m_items.at(row);
            const bool isSelect = wanted(position);
            if (isSelect)
                ++selected;
            if (item->selected == isSelect)
                continue;
            item->selected = isSelect;
            changed.append(row);
        }
    }
    announceRuns(changed, {SelectedRole});
    return selected;
}

int CPreviewDataModel::selectShown(bool isSelect)
{
    return applyShownSelection([isSelect](int) { return isSelect; });
}

// Selects the shown photos whose grid cells the band overlaps and clears the other shown ones. The
// band must be in the grid content's coordinates, with the first cell's corner at 0,0. Returns the
// number selected.
int CPreviewDataModel::selectBand(const QRectF& band, int columns, qreal cellWidth, qreal cellHeight, qreal inset)
{
    // A band dragged up or to the left has a negative width or height; this turns it into the same
    // area with positive ones.
    const QRectF area = band.normalized();
    // Without columns the division below would fail, and cells without size can't be hit, so the
    // shown selection is cleared as for a band that touches nothing.
    if (columns < 1 || cellWidth <= 0 || cellHeight <= 0)
        return selectShown(false);
    return applyShownSelection([&](int position) {
        // With 4 columns, position 6 is column 2 of row 1. For cells of 100 by 100 and an inset of
        // 5 its area starts at 205,105 and is 90 by 90, so a band lying only in the gap between
        // photos selects none.
        const int column = position % columns;
        const int row = position / columns;
        const QRectF cell(column * cellWidth + inset, row * cellHeight + inset, cellWidth - 2 * inset,
                          cellHeight - 2 * inset);
        // An inset of half a cell or more leaves no area, and isValid() keeps such a cell from
        // being hit. A band without width or height overlaps nothing either.
        return cell.isValid() && cell.intersects(area);
    });
}
