import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// About Us: the logo, the version and a scrolling text about the maker. The
// text pauses under the mouse and follows it while the button is held.
CDialog {
    id: root
    objectName: "aboutDialog"
    headtext: qsTr("Olmiro Brevanta")
    width: 582
    height: 372

    readonly property string site: NetWorkRequest.sitePage("/")
    property real pressY: 0

    Rectangle {
        anchors.fill: parent
        color: "#1b1f24"

        Image {
            id: logo
            x: 30; y: 38
            width: 220; height: 40
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(440, 80)
            source: "qrc:///res/titlebar/logo_black.svg"
        }
        Text {
            objectName: "aboutVersion"
            anchors { left: logo.right; leftMargin: 30 }
            y: 60 - height / 2
            text: "v " + AppInfo.version()
            color: "#FFFFFF"
            font.family: "Roboto"
            font.bold: true
            font.pixelSize: 14
        }
        Rectangle {
            id: topLine
            anchors { left: parent.left; right: parent.right; leftMargin: 30; rightMargin: 30; top: logo.bottom; topMargin: 18 }
            height: 1
            color: "#49535E"
        }
        Item {
            id: textArea
            objectName: "aboutTextArea"
            anchors { left: topLine.left; right: topLine.right; top: topLine.bottom; topMargin: 12
                      bottom: bottomLine.top; bottomMargin: 12 }
            clip: true
            Text {
                id: aboutText
                objectName: "aboutText"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                wrapMode: Text.Wrap
                color: "#FFFFFF"
                font.family: "Roboto"
                font.pixelSize: 12
                lineHeight: 1.2
                text: qsTr("Olmiro Software makes small, friendly programs for the photos and videos people keep.\n\n"
                           + "Brevanta gathers the pictures from your folders, drives and cameras in one place, "
                           + "sorts them by the people in them, by place and by month, and helps you edit, show and share them.\n\n"
                           + "We keep working on faster sorting, better editing and more ways to tell your stories with your pictures. "
                           + "Thank you for using Brevanta.")
            }
            NumberAnimation {
                id: scroll
                objectName: "aboutScroll"
                target: aboutText
                property: "anchors.topMargin"
                from: 0
                to: -100
                duration: 15000
                loops: Animation.Infinite
                running: true
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: if (!pressed) scroll.pause()
                onExited: if (!pressed) scroll.resume()
                onPressed: {
                    scroll.stop()
                    root.pressY = mouse.y
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    aboutText.anchors.topMargin += mouse.y - root.pressY
                    root.pressY = mouse.y
                    console.debug("about text margin", aboutText.anchors.topMargin)
                }
                onReleased: {
                    aboutText.anchors.topMargin = 0
                    scroll.start()
                }
            }
        }
        Rectangle {
            id: bottomLine
            anchors { left: topLine.left; right: topLine.right; bottom: parent.bottom; bottomMargin: 59 }
            height: 1
            color: "#49535E"
        }
        Text {
            id: siteLink
            objectName: "aboutSiteLink"
            x: 40
            anchors { bottom: parent.bottom; bottomMargin: 33 }
            visible: root.site.length > 0
            text: root.site
            color: "#34EB7C"
            font.family: "Roboto"
            font.bold: true
            font.underline: true
            font.pixelSize: 12
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(root.site)
            }
        }
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 12 }
            text: qsTr("Copyright \u00A9 Olmiro Software. All rights reserved.")
            color: "#999999"
            font.family: "Roboto"
            font.pixelSize: 11
        }
    }
}
