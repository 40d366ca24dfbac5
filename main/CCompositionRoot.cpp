#include "CCompositionRoot.h"

#include "base/CAppSettings.h"
#include "CFuncManager.h"
#include "thumbnails/CThumbnailCache.h"
#ifdef BREVANTA_WITH_DEVICES
#include "deviceimport/CDeviceMonitor.h"
#include "deviceimport/LDataModel.h"
#endif

#include <QApplication>
#include <QFont>
#include <QLoggingCategory>
#include <QQmlEngine>

CCompositionRoot::CCompositionRoot()
{
    CThumbnailCache::instance();
#ifdef BREVANTA_WITH_DEVICES
    m_deviceModel = std::make_unique<LDataModel>();
    // udev in place of the system's device-change message.
    m_deviceMonitor = std::make_unique<CDeviceMonitor>();
    QObject::connect(m_deviceMonitor.get(), &CDeviceMonitor::devicesChanged, m_deviceModel.get(),
                     &LDataModel::onDevicesChanged);
#endif
    m_funcManager = std::make_unique<CFuncManager>();
}

// Out of line: the members' types are complete only here.
CCompositionRoot::~CCompositionRoot() = default;

void CCompositionRoot::prepareApplication()
{
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    setLoggingRules();
}

void CCompositionRoot::setLoggingRules()
{
    // "qml" carries the console of QML files, "js" that of plain scripts.
    // QT_LOGGING_RULES is applied after these rules, so it wins over them;
    // warnings stay on.
    QLoggingCategory::setFilterRules(QStringLiteral("qml.debug=false\njs.debug=false"));
}

void CCompositionRoot::setApplicationIdentity()
{
    QApplication::setOrganizationName(QStringLiteral("Olmiro"));
    QApplication::setOrganizationDomain(QStringLiteral("olmiro.com"));
    QApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
    QApplication::setApplicationVersion(CAppSettings::version());
    // The installed desktop entry (brevanta.desktop): the desktop matches the
    // window to it, for its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("brevanta"));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
}

void CCompositionRoot::publish(QQmlEngine* engine) const
{
    engine->addImportPath(QStringLiteral("qrc:///"));
    m_funcManager->registerQml(engine);
#ifdef BREVANTA_WITH_DEVICES
    m_deviceModel->registerQml(engine);
#endif
}
