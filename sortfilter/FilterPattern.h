#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QJSEngine;
class QQmlEngine;

namespace sortfilter {

// The QML singleton FilterPattern: builds regular expressions from texts
// that must be matched literally, such as camera names like "EOS 5D (II)"
// or "C+ 1.2|b", which would otherwise break or widen a filter.
class FilterPattern : public QObject
{
    Q_OBJECT

public:
    explicit FilterPattern(QObject* parent = nullptr);

    // text with every character that means something in a pattern escaped.
    Q_INVOKABLE static QString escape(const QString& text);
    // "(" + each name escaped and followed by suffix, joined by "|" + ")";
    // "" for no names. suffix is pattern text (for example "$").
    Q_INVOKABLE static QString anyOf(const QStringList& names, const QString& suffix = QString());

    static QObject* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

} // namespace sortfilter
