import QtQuick 2.12

// Writes to QML's console at each level once, for the logging rules.
Item {
    Component.onCompleted: {
        console.log("probe: log line")
        console.debug("probe: debug line")
        console.warn("probe: warning line")
    }
}
