#pragma once

#include "RoleFilter.h"

#include <QRegularExpression>

namespace sortfilter {

// Lets through the rows whose role, as text, holds a match of pattern
// anywhere (anchor it with ^ or $ where needed). An empty pattern lets every
// row through; so does a pattern that is not a valid expression, with one
// warning, rather than hiding every row over a typing slip.
class RegExpFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(QString pattern READ pattern WRITE setPattern NOTIFY patternChanged)
    Q_PROPERTY(Qt::CaseSensitivity caseSensitivity READ caseSensitivity WRITE setCaseSensitivity
                   NOTIFY caseSensitivityChanged)

public:
    explicit RegExpFilter(QObject* parent = nullptr);

    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    Qt::CaseSensitivity caseSensitivity() const { return m_caseSensitivity; }
    void setCaseSensitivity(Qt::CaseSensitivity cs);

    // True when the current pattern is in use (not empty and valid).
    bool isActive() const { return m_active; }

    bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const override;

signals:
    void patternChanged();
    void caseSensitivityChanged();

private:
    void compile();

    QString m_pattern;
    Qt::CaseSensitivity m_caseSensitivity = Qt::CaseSensitive;
    QRegularExpression m_regExp;
    bool m_active = false;
};

} // namespace sortfilter
