#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

namespace sortfilter {

// The values of one sort role for every source row, read once per sort
// instead of twice per comparison. Numbers are kept as numbers and texts as
// texts (case-folded when the sort ignores case), so a comparison is cheap.
class SortKeyColumn
{
public:
    SortKeyColumn(int role, bool descending, Qt::CaseSensitivity cs, bool localeAware);

    int role() const { return m_role; }

    void rebuild(const QAbstractItemModel& model);
    // Each returns false when the new values do not fit the column's kind;
    // the caller then rebuilds it.
    bool update(const QAbstractItemModel& model, int first, int last);
    bool insertRows(const QAbstractItemModel& model, int first, int last);
    void removeRows(int first, int last);
    int rowCount() const;

    // Before a whole sort: texts are ranked once, so the sort itself
    // compares whole numbers. Single changed rows compare as texts until the
    // next prepare().
    void prepare();

    // Negative, zero or positive, with the column's own order applied.
    int compare(int leftRow, int rightRow) const;

private:
    enum class Kind { Number, Text, Other };

    QVariant read(const QAbstractItemModel& model, int row) const;
    bool fits(const QVariant& value) const;
    double numberOf(const QVariant& value) const;
    QString textOf(const QVariant& value) const;
    bool store(int row, const QVariant& value);
    bool insertValue(int row, const QVariant& value);
    int compareRaw(int leftRow, int rightRow) const;
    int compareTexts(const QString& left, const QString& right) const;

    int m_role;
    bool m_descending;
    Qt::CaseSensitivity m_caseSensitivity;
    bool m_localeAware;
    Kind m_kind = Kind::Number;
    QVector<double> m_numbers;
    QVector<QString> m_texts;
    QVector<int> m_ranks; // order of m_texts, equal texts equal rank
    bool m_ranksValid = false;
    QVector<QVariant> m_values;
};

} // namespace sortfilter
