#pragma once

#include <QObject>

class QModelIndex;

namespace sortfilter {

class SortFilterProxy;

// One test that a source row must pass. A disabled filter takes no part:
// the proxy and the groups skip it. Any change of what the filter lets
// through is announced by changed(), which the proxy turns into one pass.
class Filter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit Filter(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Only called for enabled filters; index is column 0 of the source row.
    virtual bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const = 0;

signals:
    void enabledChanged();
    void changed();

private:
    bool m_enabled = true;
};

} // namespace sortfilter
