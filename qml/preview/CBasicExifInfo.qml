import QtQuick 2.12
import qml.singleton 1.0

// The information panel of one photo: file facts and EXIF values.
Item {
    id: root
    width: 340
    height: 460

    function orNone(text) { return String(text).length > 0 ? String(text) : qsTr("None") }

    function setBasicInfo(name, dimensions, size, format, creationDate, modificationDate) {
        nameRow.value = name
        resolutionRow.value = dimensions
        sizeRow.value = size
        formatRow.value = format
        createdRow.value = creationDate
        modifiedRow.value = modificationDate
    }
    function setExifInfo1(title, author, selfRating, tag) {
        titleRow.value = orNone(title)
        authorRow.value = orNone(author)
        tagRow.value = orNone(tag)
        stars.stars = selfRating
        stars.tempStars = selfRating
    }
    function setExifInfo2(dataTaken, aperture, shutterSpeed, iso, exposureCompensation, exposuProgram,
                          focalLength, largestAperture, flash, camera, gps) {
        takenRow.value = orNone(dataTaken)
        apertureRow.value = aperture
        shutterRow.value = shutterSpeed
        isoRow.value = iso
        exposureRow.value = exposureCompensation
        programRow.value = exposuProgram
        focalRow.value = focalLength
        maxApertureRow.value = largestAperture
        flashRow.value = flash
        cameraRow.value = orNone(camera)
        gpsRow.value = orNone(gps)
    }

    Column {
        x: 24
        width: root.width - 48
        spacing: 2
        CBasicTitleValue { id: nameRow; objectName: "nameRow"; title: qsTr("Name :") }
        CBasicTitleValue { id: titleRow; title: qsTr("Title :") }
        CBasicTitleValue { id: authorRow; title: qsTr("Author :") }
        Item {
            width: parent.width
            height: 18
            Text {
                anchors { right: parent.right; rightMargin: parent.width / 2 + 32; verticalCenter: parent.verticalCenter }
                text: qsTr("Rating")
                color: "#A0A6AD"
                font.family: "Roboto"
                font.pixelSize: 12
            }
            CBasicStars {
                id: stars
                objectName: "ratingStars"
                x: parent.width / 2 - 24
                anchors.verticalCenter: parent.verticalCenter
                stars: 3
                isHoveringByParent: true
                onSigClicked: CForwardSignal.sigSetStart(n)
            }
        }
        CBasicTitleValue { id: tagRow; title: qsTr("Tag :") }
        Rectangle { width: parent.width; height: 1; color: "#2D333C" }
        CBasicTitleValue { id: takenRow; title: qsTr("Date taken :") }
        CBasicTitleValue { id: resolutionRow; title: qsTr("Resolution :") }
        CBasicTitleValue { id: sizeRow; title: qsTr("Size :") }
        CBasicTitleValue { id: formatRow; title: qsTr("Format :") }
        CBasicTitleValue { id: apertureRow; title: qsTr("Aperture :") }
        CBasicTitleValue { id: shutterRow; title: qsTr("Shutter speed :") }
        CBasicTitleValue { id: isoRow; title: qsTr("ISO :") }
        CBasicTitleValue { id: exposureRow; title: qsTr("Exposure value :") }
        CBasicTitleValue { id: programRow; title: qsTr("Exposure program :") }
        CBasicTitleValue { id: focalRow; title: qsTr("Focal length :") }
        CBasicTitleValue { id: maxApertureRow; title: qsTr("Maximum aperture :") }
        CBasicTitleValue { id: flashRow; title: qsTr("Flash :") }
        CBasicTitleValue { id: cameraRow; title: qsTr("Camera :") }
        CBasicTitleValue { id: gpsRow; title: qsTr("GPS :") }
        CBasicTitleValue { id: createdRow; title: qsTr("Date created :") }
        CBasicTitleValue { id: modifiedRow; title: qsTr("Date modified :") }
    }
}
