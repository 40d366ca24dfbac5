/*
 * Keeps two lists of distinct names through one helper, addTo, whose non-empty result tells the
 * caller that the name is new and its signal is due.
 */
#include "hub/CFilterModel.h"

#include "hub/HubLog.h"

#include <QDebug>

CFilterModel::CFilterModel(QObject* parent)
    : QObject(parent)
{
}

void CFilterModel::setFormatlist(const QStringList& list)
{
    // Replaces the list as given, without upper-casing or a signal.
    if (m_formatlist != list)
        m_formatlist = list;
}

void CFilterModel::setCameralist(const QStringList& list)
{
    if (m_cameralist != list)
        m_cameralist = list;
}

QString CFilterModel::addTo(QStringList& list, const QString& name)
{
    if (name.isEmpty())
        return QString();
    // Upper-casing precedes the look-up, so "jpg" after "JPG" counts as known and is not announced
    // again.
    const QString upper = name.toUpper();
    if (list.contains(upper, Qt::CaseSensitive))
        return QString();
    list.append(upper);
    return upper;
}

void CFilterModel::addFormat(const QString& name)
{
    const QString added = addTo(m_formatlist, name);
    if (added.isEmpty())
        return;
    emit sigAddformatlist(added);
    qCDebug(lcHub).noquote() << "name:" << added;
}

void CFilterModel::addCamera(const QString& name)
{
    const QString added = addTo(m_cameralist, name);
    if (added.isEmpty())
        return;
    emit sigAddcameralist(added);
    qCDebug(lcHub).noquote() << "name:" << added;
}
