#pragma once

#include <QList>
#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QtTest>

// Finding items by name and driving the real window as a hand does: clicks,
// double clicks and typing go through the window's own event delivery.
namespace brevanta::test {

// Every item under object named name, visual children and QObject children alike.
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

inline void clickOn(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window, button, Qt::NoModifier, centreOf(item));
}

inline void doubleClickOn(QQuickWindow* window, QQuickItem* item)
{
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

// Selects everything in the focused field and types text (Latin-1), ending
// with Enter when asked.
inline void retypeText(QQuickWindow* window, const QString& text, bool enter)
{
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    if (enter)
        QTest::keyClick(window, Qt::Key_Return);
}

} // namespace brevanta::test
