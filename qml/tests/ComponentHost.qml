import QtQuick 2.12
import QtQuick.Window 2.12

// Makes one component of the interface inside a window (and opens it when it
// is a dialog). The test names the file through componentUnderTest.
Window {
    width: 1100
    height: 760
    visible: true
    property var made: null
    Component.onCompleted: {
        var component = Qt.createComponent("qrc:///" + componentUnderTest)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return
        }
        made = component.createObject(contentItem, { parent: contentItem })
        if (!made) {
            console.warn("not made: " + componentUnderTest)
            return
        }
        if (made.width === 0) {
            made.width = 1000
            made.height = 700
        }
        if (typeof made.open === "function")
            made.open()
    }
}
