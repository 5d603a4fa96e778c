#pragma once

#include <QString>
#include <QUrl>

// Opens things for the user the way the Mac's workspace does: settings panes
// (and, as they are needed, web pages, files and applications). On a simulated Mac
// nothing is opened: each request is recorded in var/macsim/opened.json as
// {"kind": ..., "target": ...}, in order, so that tests and users can see it.
class Workspace
{
public:
    // A pane of System Settings, by its identifier
    // ("com.apple.LoginItems-Settings.extension").
    static bool openSettings(const QString &pane);

private:
    // Records the request on a simulated Mac, or hands `url` to the desktop.
    static bool open(const QString &kind, const QString &target, const QUrl &url);
};
