import QtQuick 2.12
import QtQuick.Window 2.12
import "qrc:///qml/component"
import "qrc:///qml/basiccontrol"
import "qrc:///qml/LFunction.js" as LFunction

// A few controls at fixed places and the text functions, for the control tests.
Window {
    width: 600
    height: 400
    visible: true

    property int blackClicks: 0
    property int hollowClicks: 0
    readonly property string transition53: LFunction.getTransitionNameByIndex(53)
    readonly property string transition17: LFunction.getTransitionNameByIndex(17)
    readonly property string transition0: LFunction.getTransitionNameByIndex(0)
    readonly property string fileUrl: FuncMgr.fileUrl("/home/a b/x#1.jpg")
    readonly property string countless: LFunction.nameBeforeCount("Trip ")
    readonly property string counted: LFunction.nameBeforeCount("Trip (12)")
    readonly property var menuModel: checks
    readonly property alias menu: checkMenu
    readonly property alias toolButton: toolButton

    CBasicTextButton {
        objectName: "blackButton"
        x: 10; y: 10; width: 100; height: 30
        state: "black"
        text: "Export"
        onClicked: blackClicks++
    }
    CBasicHollowButton {
        objectName: "hollowButton"
        x: 10; y: 60; width: 100; height: 24
        state: "green"
        text: "OK"
        onClicked: hollowClicks++
    }
    CBasicImageTextButton {
        id: toolButton
        objectName: "toolButton"
        x: 200; y: 10; height: 50
        title: "View"
        selected: "View"
        img_source_nomal: "qrc:///res/toolbar/icon_similar.png"
        img_source_over: "qrc:///res/toolbar/icon_similar_over.png"
        img_source_selected: "qrc:///res/toolbar/icon_similar_press.png"
        img_source_disable: "qrc:///res/toolbar/icon_similar_disable.png"
    }
    ListModel {
        id: checks
        ListElement { filtername: "JPG"; checkedflag: false }
        ListElement { filtername: "PNG"; checkedflag: false }
    }
    CPopupCheckBoxMenu {
        id: checkMenu
        objectName: "checkMenu"
        x: 300; y: 100
        sourcemodel: checks
    }
}
