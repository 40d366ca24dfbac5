import QtQuick 2.12

// Settings page: where temporary, uploaded and exported files go.
Rectangle {
    id: root
    objectName: "importExportSettingPage"
    width: 670
    height: 470
    color: "#1B1F24"

    function refresh() {
        tempRow.path = Setup.path4temp
        uploadRow.path = Setup.path4upload
        exportRow.path = Setup.path4export
    }

    Component.onCompleted: refresh()

    CPathSettingRow {
        id: tempRow
        objectName: "tempPathRow"
        y: 49
        label: qsTr("Save temporary file to:")
        onPathChosen: { path = folder; Setup.path4temp = folder }
    }
    CPathSettingRow {
        id: uploadRow
        objectName: "uploadPathRow"
        y: 94
        label: qsTr("Save uploaded file to:")
        onPathChosen: { path = folder; Setup.path4upload = folder }
    }
    CPathSettingRow {
        id: exportRow
        objectName: "exportPathRow"
        y: 140
        label: qsTr("Default export to:")
        onPathChosen: { path = folder; Setup.path4export = folder }
    }
}
