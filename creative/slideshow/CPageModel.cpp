/*
 * Exposes a page's text lines as rows that QML reads and edits by role, writing edits straight
 * into the caller's objects. A changed family, weight or slant is also turned into a font file,
 * since that is what gets rendered. The finished look of a line is drawn on demand and cached per
 * line, next to a copy of the values it was drawn from. An edit needs no call to drop the cache,
 * because the next read compares that copy with the line.
 */
#include "slideshow/CPageModel.h"

#include "slideshow/CFontResolver.h"
#include "records/SPageText.h"

namespace {

// The renderer loads a file: a family chosen in the view, and its weight and
// slant, are turned into the file fontconfig picks for them.
void resolveFont(SPageText* line)
{
    // Without a chosen family the line keeps the template's own font file, whatever its weight and
    // slant.
    if (line->family.isEmpty())
        return;
    const QString file = CFontResolver::fileForFamily(line->family, line->bold, line->italic);
    if (!file.isEmpty())
        line->font = file;
}

bool drawnAlike(const SPageText& a, const SPageText& b)
{
    // Only a difference in these fields causes a new drawing, so one that starts to affect the
    // result must be added here. Position counts because the box is cached with the picture.
    return a.text == b.text && a.font == b.font && a.family == b.family && a.bold == b.bold
        && a.italic == b.italic && a.fontSize == b.fontSize && a.color == b.color && a.x == b.x && a.y == b.y
        && a.motionStyle == b.motionStyle;
}

} // namespace

CPageModel::CPageModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_texts.size();
}

int CPageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QHash<int, QByteArray> CPageModel::roleNames() const
{
    return {
        {TextRole, "text_role"},         {FamilyRole, "family_role"}, {ColorRole, "color_role"},
        {FontSizeRole, "fontSize_role"}, {OpacityRole, "opacity_role"}, {BoldRole, "bold_role"},
        {ItalicRole, "italic_role"},     {UnderlineRole, "underline_role"}, {XRole, "x_role"},
        {YRole, "y_role"},               {MotionRole, "motion_role"},
        {BoxRole, "box_role"},           {PictureRole, "picture_role"},
    };
}

SPageText* CPageModel::lineAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= m_texts.size())
        return nullptr;
    return m_texts.at(index.row());
}

QVariant CPageModel::data(const QModelIndex& index, int role) const
{
    const SPageText* line = lineAt(index);
    if (!line)
        return QVariant();
    switch (role) {
    case TextRole: return line->text;
    case FamilyRole: return line->family.isEmpty() ? CFontResolver::familyOfFile(line->font) : line->family;
    case ColorRole: return line->color;
    case FontSizeRole: return line->fontSize;
    case OpacityRole: return line->opacity;
    case BoldRole: return line->bold;
    case ItalicRole: return line->italic;
    case UnderlineRole: return line->underline;
    case XRole: return line->x;
    case YRole: return line->y;
    case MotionRole: return line->motionStyle;
    // Both roles share one cache entry, so reading the box and then the picture draws the line
    // once.
    case BoxRole: return drawn(line).box;
    case PictureRole: return drawn(line).picture;
    default: return QVariant();
    }
}

bool CPageModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    SPageText* line = lineAt(index);
    if (!line)
        return false;
    switch (role) {
    case TextRole: line->text = value.toString(); break;
    case FamilyRole: line->family = value.toString(); break;
    case ColorRole: line->color = value.toString(); break;
    case FontSizeRole: line->fontSize = value.toInt(); break;
    case OpacityRole: line->opacity = value.toFloat(); break;
    case BoldRole: line->bold = value.toBool(); break;
    case ItalicRole: line->italic = value.toBool(); break;
    case UnderlineRole: line->underline = value.toBool(); break;
    case XRole: line->x = value.toInt(); break;
    case YRole: line->y = value.toInt(); break;
    default: break;
    }
    // This must follow the assignment above, as the file is looked up from the values now in the
    // line.
    if (role == FamilyRole || role == BoldRole || role == ItalicRole)
        resolveFont(line);
    // Naming no roles marks them all as changed, so views also read the box and picture again
    // after, say, a new font size.
    emit dataChanged(index, index);
    return true;
}

const CTitleLine::SPicture& CPageModel::drawn(const SPageText* line) const
{
    auto known = m_drawn.find(line);
    // Moving a line from x 10 to 12 makes the stored copy differ, and the insert replaces the
    // entry under the same key. The reference returned is for use at once, since later inserts or
    // clear() can end it.
    if (known == m_drawn.end() || !drawnAlike(known->line, *line))
        known = m_drawn.insert(line, SDrawn{*line, CTitleLine::draw(*line)});
    return known->picture;
}

void CPageModel::clear()
{
    beginResetModel();
    m_texts.clear();
    // The cache is keyed by address, so its entries go together with the lines. The lines
    // themselves are not deleted here.
    m_drawn.clear();
    endResetModel();
}

void CPageModel::setTexts(const QList<SPageText*>& lines)
{
    clear();
    // An empty list would ask for rows 0 to -1, which beginInsertRows() does not allow.
    if (lines.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, lines.size() - 1);
    m_texts = lines;
    endInsertRows();
}
