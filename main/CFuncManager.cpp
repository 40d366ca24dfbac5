#include "CFuncManager.h"

#include "CAppSettings.h"
#include "CGlobalValue.h"
#include "CSetup.h"
#include "SImageInfo.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>

CFuncManager::CFuncManager(QObject* parent)
    : QObject(parent)
{
}

// The records go before the children, which may still point into them.
CFuncManager::~CFuncManager() = default;

void CFuncManager::registerQml(QQmlEngine* engine)
{
    qmlRegisterUncreatableType<CFuncManager>("com.olmiro.func", 1, 0, "FuncManager", QStringLiteral("Cannot create"));

    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("FuncMgr"), this);
    context->setContextProperty(QStringLiteral("AppInfo"), CAppSettings::instance());
    context->setContextProperty(QStringLiteral("GlobalValue"), CGlobalValue::instance());
    // The first setup() call loads the settings from "config.ini".
    context->setContextProperty(QStringLiteral("Setup"), CAppSettings::instance()->setup());
}

QString CFuncManager::currentPath() const
{
    return QDir::currentPath();
}

QString CFuncManager::getImageToList(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_imageInfos.size()))
        return QString();
    return m_imageInfos[static_cast<size_t>(index)]->basic->path;
}

int CFuncManager::getImageCount() const
{
    return static_cast<int>(m_imageInfos.size());
}
