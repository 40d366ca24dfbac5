#pragma once

#include "WindowDriver.h"

// Former names of WindowDriver.h's helpers, kept only until tst_editorexits
// calls WindowDriver.h itself; then this file goes.
namespace quickitems {

inline QList<QQuickItem*> all(QObject* root, const QString& name)
{
    return brevanta::test::allNamed(root, name);
}

inline QQuickItem* named(QObject* root, const QString& name)
{
    return brevanta::test::firstNamed(root, name);
}

// A click at a point of the item, its middle unless told.
inline void click(QQuickWindow* window, QQuickItem* item, QPointF at = QPointF(-1, -1))
{
    if (at.x() < 0)
        brevanta::test::clickOn(window, item);
    else
        brevanta::test::clickOn(window, item, at);
}

} // namespace quickitems
