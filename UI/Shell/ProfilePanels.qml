import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Zorvek

// The save and open panels of the profile file, which the store asks the window
// for; the chosen file goes back to the store, a cancel does nothing.
Item {
    id: panels
    property AppModel app

    FileDialog {
        id: save
        objectName: "profileSave"
        title: "Export profile"
        fileMode: FileDialog.SaveFile
        // The toolkit's own panel names its button "Open" in every mode.
        acceptLabel: "Save"
        // The window is known only once the root view is placed in it.
        parentWindow: panels.Window.window
        nameFilters: ["JSON (*.json)"]
        defaultSuffix: "json"
        currentFolder: Places.documentsFolder
        onAccepted: panels.app.exportProfileTo(selectedFile)
    }
    FileDialog {
        id: open
        objectName: "profileOpen"
        title: "Import profile"
        fileMode: FileDialog.OpenFile
        parentWindow: panels.Window.window
        nameFilters: ["JSON (*.json)"]
        currentFolder: Places.documentsFolder
        onAccepted: panels.app.importProfileFrom(selectedFile)
    }
    Connections {
        target: panels.app
        function onProfileSaveRequested(suggestedName) {
            save.selectedFile = save.currentFolder + "/" + suggestedName
            save.open()
        }
        function onProfileOpenRequested() {
            open.open()
        }
    }
}
