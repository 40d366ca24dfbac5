#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QtTest>

// Finding items by name and driving the real window as a hand does: clicks,
// double clicks, drags and typing go through the window's own event delivery.
// The window must have the keyboard for typing: AppFrame::activate gives it.
namespace brevanta::test {

// Every item under object named name, visual children and QObject children
// alike (delegates hang off their view's content item, dialogs off the overlay).
inline void collectNamed(QObject* object, const QString& name, QList<QQuickItem*>& out, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (object->objectName() == name)
            out << item;
        for (QQuickItem* child : item->childItems())
            collectNamed(child, name, out, seen);
    }
    for (QObject* child : object->children())
        collectNamed(child, name, out, seen);
}

inline QList<QQuickItem*> allNamed(QObject* root, const QString& name)
{
    QList<QQuickItem*> found;
    QSet<QObject*> seen;
    collectNamed(root, name, found, seen);
    return found;
}

inline QQuickItem* firstNamed(QObject* root, const QString& name)
{
    return allNamed(root, name).value(0);
}

inline QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A click at a point of the item in its own coordinates. A missing item gets
// no click, so the check that follows fails rather than the test crashing.
inline void clickOn(QQuickWindow* window, QQuickItem* item, QPointF at)
{
    if (!item)
        return;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
}

inline void clickOn(QQuickWindow* window, QQuickItem* item)
{
    if (!item)
        return;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

inline void doubleClickOn(QQuickWindow* window, QQuickItem* item)
{
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

// Drags with the left button held from one window point to another in ten
// steps, as a hand does.
inline void drag(QQuickWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, from + (to - from) * step / 10, 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to, 10);
}

// Selects everything in the focused field and types text (Latin-1) over it.
inline void retypeText(QQuickWindow* window, const QString& text)
{
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// As retypeText, then Enter, as a user ends a line.
inline void retypeAndEnter(QQuickWindow* window, const QString& text)
{
    retypeText(window, text);
    QTest::keyClick(window, Qt::Key_Return);
}

} // namespace brevanta::test
