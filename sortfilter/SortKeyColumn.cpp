/*
 * Holds one sort role's values in a vector indexed by source row, so comparisons use stored keys
 * and do not read the model. rebuild() reads the column and picks its kind: doubles, texts or raw
 * variants; update(), insertRows() and removeRows() then keep the vector in step with the source
 * rows. prepare() turns texts into ranks, which compare() uses while they are valid. A false
 * return may leave the vector partly changed, so rebuild() must follow it.
 */
#include "SortKeyColumn.h"

#include "VariantCompare.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <limits>
#include <numeric>

namespace sortfilter {

SortKeyColumn::SortKeyColumn(int role, bool descending, Qt::CaseSensitivity cs, bool localeAware)
    : m_role(role)
    , m_descending(descending)
    , m_caseSensitivity(cs)
    , m_localeAware(localeAware)
{
}

QVariant SortKeyColumn::read(const QAbstractItemModel& model, int row) const
{
    return model.data(model.index(row, 0), m_role);
}

static bool isText(const QVariant& value)
{
    return value.userType() == QMetaType::QString;
}

bool SortKeyColumn::fits(const QVariant& value) const
{
    // An invalid value fits every kind: numberOf() turns it into minus infinity and textOf() into
    // an empty text.
    if (!value.isValid())
        return true;
    switch (m_kind) {
    case Kind::Number: return isNumber(value);
    case Kind::Text: return isText(value);
    case Kind::Other: return true;
    }
    return true;
}

double SortKeyColumn::numberOf(const QVariant& value) const
{
    // A row without a value sorts first, as compareValues puts it.
    return value.isValid() ? value.toDouble() : -std::numeric_limits<double>::infinity();
}

QString SortKeyColumn::textOf(const QVariant& value) const
{
    const QString text = value.toString();
    // Folding once here lets compareTexts() compare case-sensitively: "IMG" and "img" are both
    // stored as "img". Locale-aware keys stay unfolded.
    if (m_caseSensitivity == Qt::CaseInsensitive && !m_localeAware)
        return text.toCaseFolded();
    return text;
}

void SortKeyColumn::rebuild(const QAbstractItemModel& model)
{
    const int rows = model.rowCount();
    QVector<QVariant> values;
    values.reserve(rows);
    // Both flags stay true when the column has no valid value; it then becomes a number column,
    // and the first text stored later is refused, which calls for another rebuild().
    bool allNumbers = true;
    bool allTexts = true;
    for (int row = 0; row < rows; ++row) {
        values.append(read(model, row));
        const QVariant& v = values.constLast();
        if (!v.isValid())
            continue;
        allNumbers = allNumbers && isNumber(v);
        allTexts = allTexts && isText(v);
    }
    m_numbers.clear();
    m_texts.clear();
    m_values.clear();
    m_ranks.clear();
    m_ranksValid = false;
    if (allNumbers) {
        m_kind = Kind::Number;
        m_numbers.reserve(rows);
        for (const QVariant& v : qAsConst(values))
            m_numbers.append(numberOf(v));
    } else if (allTexts) {
        m_kind = Kind::Text;
        m_texts.reserve(rows);
        for (const QVariant& v : qAsConst(values))
            m_texts.append(textOf(v));
    } else {
        // Mixed values, say 3 and "x", are kept as read and left to compareValues().
        m_kind = Kind::Other;
        m_values = std::move(values);
    }
}

bool SortKeyColumn::store(int row, const QVariant& value)
{
    if (!fits(value))
        return false;
    switch (m_kind) {
    case Kind::Number: m_numbers[row] = numberOf(value); break;
    case Kind::Text:
        m_texts[row] = textOf(value);
        // One changed text can shift the ranks of other rows, so all ranks are dropped and
        // compareRaw() falls back to the texts.
        m_ranksValid = false;
        break;
    case Kind::Other: m_values[row] = value; break;
    }
    return true;
}

bool SortKeyColumn::insertValue(int row, const QVariant& value)
{
    if (!fits(value))
        return false;
    switch (m_kind) {
    case Kind::Number: m_numbers.insert(row, numberOf(value)); break;
    case Kind::Text:
        m_texts.insert(row, textOf(value));
        m_ranksValid = false;
        break;
    case Kind::Other: m_values.insert(row, value); break;
    }
    return true;
}

int SortKeyColumn::rowCount() const
{
    switch (m_kind) {
    case Kind::Number: return m_numbers.size();
    case Kind::Text: return m_texts.size();
    case Kind::Other: return m_values.size();
    }
    return 0;
}

bool SortKeyColumn::update(const QAbstractItemModel& model, int first, int last)
{
    if (first < 0 || last >= rowCount())
        return false;
    for (int row = first; row <= last; ++row) {
        if (!store(row, read(model, row)))
            return false;
    }
    return true;
}

bool SortKeyColumn::insertRows(const QAbstractItemModel& model, int first, int last)
{
    if (first < 0 || first > rowCount())
        return false;
    // Rows go in from low to high, as every insert shifts the rows behind it: inserting at 2 and
    // then at 3 puts both at their final places.
    for (int row = first; row <= last; ++row) {
        if (!insertValue(row, read(model, row)))
            return false;
    }
    return true;
}

void SortKeyColumn::removeRows(int first, int last)
{
    const int count = last - first + 1;
    if (first < 0 || count <= 0 || last >= rowCount())
        return;
    switch (m_kind) {
    case Kind::Number: m_numbers.remove(first, count); break;
    case Kind::Text:
        m_texts.remove(first, count);
        if (m_ranksValid)
            m_ranks.remove(first, count); // the order of the rest holds
        break;
    case Kind::Other: m_values.remove(first, count); break;
    }
}

void SortKeyColumn::prepare()
{
    if (m_kind != Kind::Text || m_ranksValid)
        return;
    // Row numbers are sorted instead of the texts, so ranks can be written back by row: the texts
    // b, a, b get the ranks 1, 0, 1, whichever of the two equal rows the sort puts first.
    QVector<int> rows(m_texts.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::sort(rows.begin(), rows.end(),
              [this](int l, int r) { return compareTexts(m_texts.at(l), m_texts.at(r)) < 0; });
    m_ranks.resize(m_texts.size());
    int rank = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // The rank grows only where the text differs from the one before it, so equal texts still
        // compare as 0.
        if (i > 0 && compareTexts(m_texts.at(rows.at(i - 1)), m_texts.at(rows.at(i))) != 0)
            ++rank;
        m_ranks[rows.at(i)] = rank;
    }
    m_ranksValid = true;
}

int SortKeyColumn::compareTexts(const QString& left, const QString& right) const
{
    if (m_localeAware)
        return QString::localeAwareCompare(left, right);
    return QString::compare(left, right, Qt::CaseSensitive);
}

int SortKeyColumn::compareRaw(int leftRow, int rightRow) const
{
    switch (m_kind) {
    case Kind::Number: {
        const double l = m_numbers.at(leftRow);
        const double r = m_numbers.at(rightRow);
        return l < r ? -1 : (r < l ? 1 : 0);
    }
    case Kind::Text:
        if (m_ranksValid) {
            const int l = m_ranks.at(leftRow);
            const int r = m_ranks.at(rightRow);
            return l < r ? -1 : (r < l ? 1 : 0);
        }
        return compareTexts(m_texts.at(leftRow), m_texts.at(rightRow));
    case Kind::Other:
        return compareValues(m_values.at(leftRow), m_values.at(rightRow), m_caseSensitivity);
    }
    return 0;
}

int SortKeyColumn::compare(int leftRow, int rightRow) const
{
    const int c = compareRaw(leftRow, rightRow);
    // Negating leaves 0 as it is, so a tie stays a tie in descending order.
    return m_descending ? -c : c;
}

} // namespace sortfilter
