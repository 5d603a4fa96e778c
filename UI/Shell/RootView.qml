pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Zorvek

// The main window's content: the sidebar, a divider, the page area with the toast
// and the mascot button over it, the Ask panel's place while it is open, the
// confirmation alert, the page models' alert, and the splash for the first seconds.
Item {
    id: root
    // The central store.
    property AppModel app
    // Whether this root view plays the start-up splash (the window: yes; snapshots: no).
    property bool splash: false
    // Until the splash has ended once.
    property bool showSplash: true
    // The identity of the page shown: a new one builds the page afresh.
    readonly property string pageId: route.identity
    // The corner the mascot button takes (80 pt, 22 pt in, raised and grown on
    // hover). Pages run to the window's bottom under it and the toasts: each ends
    // its scrolling content with room enough to scroll clear of it.
    readonly property real mascotCorner: 22 + 80 + 10
    // The page views built so far; the pages of later parts join here.
    readonly property var pageFiles: ({
        "history": "../History/HistoryView.qml",
        "boost": "../Boost/BoostView.qml",
        "reports": "../Reports/ReportsView.qml",
        "monitor": "../Monitor/MonitorView.qml",
        "health": "../Health/HealthView.qml",
        "cleaner": "../Cleaner/CleanerView.qml",
        "uninstaller": "../Uninstaller/UninstallView.qml",
        "startup": "../Startup/StartupView.qml",
        "network": "../Network/NetworkView.qml",
        "crashes": "../Crashes/CrashView.qml",
        "windows": "../WindowsGames/WindowsGamesView.qml",
        "settings": "../Settings/SettingsView.qml"
    })

    width: parent ? parent.width : 1440
    height: parent ? parent.height : 900

    // The dark appearance for the controls that draw from the palette (tooltips,
    // text fields, spinners), whatever the system's setting.
    palette.window: Theme.base
    palette.windowText: Theme.text
    palette.base: Theme.field
    palette.text: Theme.text
    palette.button: Theme.field
    palette.buttonText: Theme.text
    palette.toolTipBase: Theme.fieldHover
    palette.toolTipText: Theme.text
    palette.highlight: Theme.accent
    palette.highlightedText: Theme.onAccent
    palette.placeholderText: Theme.textMuted
    palette.dark: Theme.textSecondary
    palette.mid: Theme.border

    PageRoute {
        id: route
        page: root.app ? root.app.page : undefined
    }

    function pageFile(identity) {
        if (identity.startsWith("tweaks-"))
            return "../Tweaks/TweaksView.qml"
        return pageFiles[identity] || ""
    }

    Backdrop {
        anchors.fill: parent
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            objectName: "sidebar"
            app: root.app
            Layout.preferredWidth: 236
            Layout.fillHeight: true
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Theme.alpha(Theme.border, 0.8)
        }
        Item {
            id: pageArea
            objectName: "pageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Repeater {
                model: [root.pageId]
                PageEntrance {
                    id: entrance
                    required property string modelData
                    objectName: "page-" + modelData
                    width: pageArea.width
                    height: pageArea.height

                    Loader {
                        anchors.fill: parent
                        objectName: "pageBody"
                        Component.onCompleted: {
                            const file = root.pageFile(entrance.modelData)
                            if (file.length === 0)
                                return
                            const args = { app: root.app }
                            if (entrance.modelData.startsWith("tweaks-"))
                                args.category = entrance.modelData.slice(7)
                            setSource(file, args)
                        }
                    }
                }
            }

            ToastView {
                objectName: "toast"
                app: root.app
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                // Clear of the mascot's corner on either side.
                maxTextWidth: Math.max(200, pageArea.width - 2 * root.mascotCorner - 78)
            }

            MascotButton {
                id: mascot
                objectName: "mascot"
                app: root.app
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 22
                readonly property bool shown: root.app && !root.app.zorOpen
                enabled: shown
                opacity: shown ? 1 : 0
                scale: shown ? 1 : 0.6
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Springs.pressDuration; easing: Springs.press } }
                Behavior on scale { NumberAnimation { duration: Springs.pressDuration; easing: Springs.press } }
            }
        }
        // The Ask panel's place: 390 points on the right while the panel is open. The
        // panel rides in from the right edge with it, fading in, and leaves the same way.
        Item {
            id: askPlace
            objectName: "askPlace"
            readonly property bool open: root.app !== null && root.app.zorOpen
            // 0 closed, 1 open, on the spring of the press that opens it.
            property real shown: open ? 1 : 0
            Behavior on shown { NumberAnimation { duration: Springs.pressDuration; easing: Springs.press } }
            Layout.preferredWidth: 390 * Math.max(0, shown)
            Layout.fillHeight: true
            visible: shown > 0.001

            Loader {
                id: panel
                objectName: "askPanel"
                // Built while the panel is open or on its way out.
                readonly property bool wanted: askPlace.open || askPlace.visible
                width: 390
                height: parent.height
                opacity: Math.min(1, askPlace.shown)
                function build() {
                    if (!wanted)
                        source = ""
                    else if (!item)
                        setSource("../Ask/AskZorPanel.qml", { app: root.app, zor: root.app ? root.app.zor : null })
                }
                onWantedChanged: build()
                Component.onCompleted: build()
            }
        }
    }

    // Escape closes the Ask panel, unless an alert is open: the alert takes it.
    Shortcut {
        sequence: "Escape"
        enabled: root.app !== null && root.app.zorOpen && !confirmation.open && !appAlert.open
        onActivated: root.app.zorOpen = false
    }

    ProfilePanels {
        app: root.app
    }

    ConfirmationAlert {
        id: confirmation
        objectName: "alert"
        anchors.fill: parent
        app: root.app
    }

    AppAlert {
        id: appAlert
        objectName: "appAlert"
        anchors.fill: parent
        request: root.app ? root.app.alert : null
    }

    // Built only while it shows: once gone, its logo and glows leave the scene.
    Loader {
        id: splashView
        objectName: "splash"
        anchors.fill: parent
        active: root.splash && AppSettings.showSplash && (root.showSplash || fade.running)
        visible: active
        source: "../Brand/SplashView.qml"
        // The window under the splash takes no pointer while it shows.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }
    }
    Timer {
        id: splashWait
        onTriggered: {
            root.showSplash = false
            fade.start()
        }
    }
    ParallelAnimation {
        id: fade
        NumberAnimation { target: splashView; property: "opacity"; from: 1; to: 0; duration: 450; easing: Motion.easeOut }
        NumberAnimation { target: splashView; property: "scale"; from: 1; to: 1.04; duration: 450; easing: Motion.easeOut }
    }
    // The splash's wait starts once, when the root view is complete with its flag on.
    property bool splashStarted: false
    function startSplash() {
        if (!splash || splashStarted)
            return
        splashStarted = true
        splashWait.interval = Motion.on ? 2300 : 600
        splashWait.start()
    }
    onSplashChanged: startSplash()
    Component.onCompleted: startSplash()
}
