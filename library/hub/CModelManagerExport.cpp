// The export and printing side of the hub: it makes the photo export and the
// print page's back end and publishes them to QML.
#include "hub/CModelManager.h"

#include "export/CExportPro.h"
#include "print/CPrint.h"

#include <QQmlContext>
#include <QQmlEngine>

void CModelManager::initExport()
{
    m_exportPro = new CExportPro(this);
    m_print = new CPrint(this);
}

void CModelManager::registerExportQml(QQmlEngine* engine)
{
    const QString reason = QStringLiteral("Cannot create");
    qmlRegisterUncreatableType<CExportPro>("com.olmiro.model", 1, 0, "ExportPro", reason);
    qmlRegisterUncreatableType<CPrint>("com.olmiro.model", 1, 0, "Print", reason);
    engine->rootContext()->setContextProperty(QStringLiteral("CExport"), m_exportPro);
    engine->rootContext()->setContextProperty(QStringLiteral("CPrinter"), m_print);
    engine->addImageProvider(QStringLiteral("print"), m_print->makePreviewProvider()); // the engine owns it
}
