#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The distinct file formats and camera names met while photos are imported,
// upper-cased, in the order first met. They only grow; QML hears of each new
// one through its signal and adds it to the filter bar's menus.
class CFilterModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList formatlist READ formatlist WRITE setFormatlist)
    Q_PROPERTY(QStringList cameralist READ cameralist WRITE setCameralist)

public:
    explicit CFilterModel(QObject* parent = nullptr);

    QStringList formatlist() const { return m_formatlist; }
    void setFormatlist(const QStringList& list);
    QStringList cameralist() const { return m_cameralist; }
    void setCameralist(const QStringList& list);

    // Called for every imported file; an empty name is ignored.
    void addFormat(const QString& name);
    void addCamera(const QString& name);

signals:
    void sigAddformatlist(QString name);
    void sigAddcameralist(QString name);

private:
    // The upper-cased name when it is new and was appended, else "".
    static QString addTo(QStringList& list, const QString& name);

    QStringList m_formatlist;
    QStringList m_cameralist;
};
