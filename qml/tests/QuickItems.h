#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QtTest>

// Finding items by object name through both trees (delegates hang off their
// view's content item, dialogs off the overlay) and clicking them as a hand does.
namespace quickitems {

inline void collect(QObject* object, const QString& name, QList<QQuickItem*>& out, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (object->objectName() == name)
            out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, name, out, seen);
    }
    for (QObject* child : object->children())
        collect(child, name, out, seen);
}

inline QList<QQuickItem*> all(QObject* root, const QString& name)
{
    QList<QQuickItem*> found;
    QSet<QObject*> seen;
    collect(root, name, found, seen);
    return found;
}

inline QQuickItem* named(QObject* root, const QString& name)
{
    return all(root, name).value(0);
}

// A click at a point of the item, its middle unless told.
inline void click(QQuickWindow* window, QQuickItem* item, QPointF at = QPointF(-1, -1))
{
    if (!item)
        return;
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
}

} // namespace quickitems
