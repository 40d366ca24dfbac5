#pragma once

#include <memory>

class CDeviceMonitor;
class CFuncManager;
class LDataModel;
class QQmlEngine;

// Builds the back end once, in the order start-up needs, and publishes it to
// an engine. The program, the screenshot tool and the QML tests all run this
// wiring, so what QML sees in a test is what it sees in the program. An
// engine that shows the back end must be destroyed before the root.
class CCompositionRoot
{
public:
    // The thumbnail cache, the device model and the udev monitor, then the
    // root object, which creates the library hub.
    CCompositionRoot();
    ~CCompositionRoot();
    CCompositionRoot(const CCompositionRoot&) = delete;
    CCompositionRoot& operator=(const CCompositionRoot&) = delete;

    // What has to be set before the application object exists, the
    // logging rules among it.
    static void prepareApplication();
    // QML's console output (console.log, console.debug) is debug output like
    // the program's own categories: off unless QT_LOGGING_RULES turns it on.
    static void setLoggingRules();
    // The names settings and folders are filed under, and the default font.
    static void setApplicationIdentity();

    // The "qrc:///" import path, the root object's properties and types and
    // the device model; call before loading the first component.
    void publish(QQmlEngine* engine) const;

    CFuncManager* funcManager() const { return m_funcManager.get(); }
    // Null when the program is built without device import.
    LDataModel* deviceModel() const { return m_deviceModel.get(); }

private:
    // Declared in the order they are made: the device model outlives the root
    // object, and its destructor stops and joins the listing and the transfer.
    std::unique_ptr<LDataModel> m_deviceModel;
    std::unique_ptr<CDeviceMonitor> m_deviceMonitor;
    std::unique_ptr<CFuncManager> m_funcManager;
};
