#include "Platform/Workspace.h"

#include "Platform/MacSimState.h"
#include "Platform/SystemRoot.h"

#include <QDesktopServices>
#include <QJsonArray>

bool Workspace::openSettings(const QString &pane)
{
    return open(QStringLiteral("settings"), pane,
                QUrl(QStringLiteral("x-apple.systempreferences:") + pane));
}

bool Workspace::open(const QString &kind, const QString &target, const QUrl &url)
{
    if (!SystemRoot::simulated())
        return QDesktopServices::openUrl(url);
    MacSimState::update(SystemRoot::root(), QStringLiteral("opened"), [&](QJsonObject &state) {
        QJsonArray opened = state.value(QStringLiteral("opened")).toArray();
        opened.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}});
        state.insert(QStringLiteral("opened"), opened);
    });
    return true;
}
