pragma Singleton
import QtQuick 2.12

// Signals of the import entry points to the main window.
QtObject {
    signal sigStartScan()
    signal sigStartImort()
    signal sigImportFromDevice()
}
