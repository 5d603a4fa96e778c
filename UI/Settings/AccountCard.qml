import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zorvek

// The account card: the signed-in user, the sign-in waiting for the browser, or
// the offer to sign in; the last action's outcome at its foot.
Card {
    id: card
    property AccountModel account

    h: 22
    v: 18
    implicitHeight: body.implicitHeight + 2 * v

    ColumnLayout {
        id: body
        width: parent.width
        spacing: 12

        CardTitle {
            Layout.fillWidth: true
            icon: "person.crop.circle"
            title: "Account"
            Tag {
                objectName: "signedInTag"
                visible: card.account.face === AccountModel.SignedIn
                text: "Signed in"
                kind: TagKind.Filled
                tint: Theme.accent
            }
        }

        // Signed in.
        RowLayout {
            objectName: "signedInFace"
            Layout.fillWidth: true
            visible: card.account.face === AccountModel.SignedIn
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.alignment: Qt.AlignVCenter
                radius: 20
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
                Text {
                    objectName: "avatarLetter"
                    anchors.centerIn: parent
                    text: card.account.avatarLetter
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 17)
                    color: Theme.accent
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "accountName"
                    Layout.fillWidth: true
                    text: card.account.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans-SmBld", 15)
                    color: Theme.text
                }
                Text {
                    objectName: "accountEmail"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: card.account.emailLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: ZorFont.get("IBMPlexSans", 12.5)
                    color: Theme.textMuted
                }
            }
            SmallButtonStyle {
                objectName: "manageAccount"
                Layout.alignment: Qt.AlignVCenter
                text: "Manage on the website"
                onClicked: card.account.manage()
            }
            SmallButtonStyle {
                objectName: "signOut"
                Layout.alignment: Qt.AlignVCenter
                text: "Sign out"
                onClicked: card.account.signOut()
            }
        }

        // Waiting for the browser.
        RowLayout {
            objectName: "waitingFace"
            Layout.fillWidth: true
            visible: card.account.face === AccountModel.Waiting
            spacing: 12
            BusyIndicator {
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                padding: 0
                running: parent.visible
                palette.dark: Theme.accent
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 3
                Text {
                    text: "Finish signing in in your browser"
                    textFormat: Text.PlainText
                    font: ZorFont.get("IBMPlexSans-SmBld", 14)
                    color: Theme.text
                }
                Row {
                    visible: card.account.hasLink
                    spacing: 0
                    Text {
                        anchors.baseline: code.baseline
                        text: "Your code: "
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexSans", 12.5)
                        color: Theme.textMuted
                    }
                    Text {
                        id: code
                        objectName: "userCode"
                        text: card.account.userCode
                        textFormat: Text.PlainText
                        font: ZorFont.get("IBMPlexMono-Medium", 13)
                        color: Theme.accent
                    }
                }
            }
            SmallButtonStyle {
                objectName: "openAgain"
                Layout.alignment: Qt.AlignVCenter
                text: "Open again"
                onClicked: card.account.reopen()
            }
            SmallButtonStyle {
                objectName: "cancelSignIn"
                Layout.alignment: Qt.AlignVCenter
                text: "Cancel"
                onClicked: card.account.cancel()
            }
        }

        // Signed out.
        Text {
            Layout.fillWidth: true
            visible: card.account.face === AccountModel.SignedOut
            text: "Optional. Sign in to keep your Zorvek setup with your account across your Mac and PC. No password in the app: you sign in on the Zorvek website."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 13)
            color: Theme.textMuted
        }
        RowLayout {
            visible: card.account.face === AccountModel.SignedOut
            spacing: 10
            ZorButtonStyle {
                id: signIn
                objectName: "signIn"
                Layout.alignment: Qt.AlignVCenter
                kind: ZorButtonStyle.Primary
                text: "Sign in with Google, Discord or email"
                onClicked: card.account.signIn()
                contentItem: Row {
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "person.badge.key"
                        size: 15
                        color: Theme.onAccent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: signIn.text
                        textFormat: Text.PlainText
                        font: signIn.font
                        color: Theme.onAccent
                    }
                }
            }
        }
        Text {
            Layout.fillWidth: true
            visible: card.account.face === AccountModel.SignedOut
            text: "Sign in with Apple needs an Apple Developer account; it will come with the signed release."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans", 11.5)
            color: Theme.textMuted
        }

        Text {
            objectName: "accountMessage"
            Layout.fillWidth: true
            visible: card.account.message !== undefined
            text: card.account.message ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: ZorFont.get("IBMPlexSans-Medm", 12.5)
            color: Theme.accent
        }
    }
}
