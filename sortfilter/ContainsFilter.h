#pragma once

#include "RoleFilter.h"

#include <QStringMatcher>

namespace sortfilter {

// Lets through the rows whose role, as text, contains text literally:
// what a search field needs, where "IMG_(1)" or a lone "(" means those very
// characters. Case-insensitive unless told otherwise; an empty text lets
// every row through.
class ContainsFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(Qt::CaseSensitivity caseSensitivity READ caseSensitivity WRITE setCaseSensitivity
                   NOTIFY caseSensitivityChanged)

public:
    explicit ContainsFilter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::CaseSensitivity caseSensitivity() const { return m_matcher.caseSensitivity(); }
    void setCaseSensitivity(Qt::CaseSensitivity cs);

    bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const override;

signals:
    void textChanged();
    void caseSensitivityChanged();

private:
    QString m_text;
    QStringMatcher m_matcher;
};

} // namespace sortfilter
