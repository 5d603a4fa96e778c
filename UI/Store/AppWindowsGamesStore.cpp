/*
 * Passes each call straight on to the AppModel and keeps no copies, so the answers are those the
 * store holds at that moment.
 */
#include "AppWindowsGamesStore.h"

#include "AppModel.h"

bool AppWindowsGamesStore::isAppleSilicon() const
{
    return m_app.profile().isAppleSilicon;
}

std::optional<bool> AppWindowsGamesStore::rosetta() const
{
    return m_app.hardware().rosetta;
}

void AppWindowsGamesStore::watchHardware(QObject *context, std::function<void()> changed)
{
    // The connection ends with context, so anything changed captures must live at least as long.
    QObject::connect(&m_app, &AppModel::hardwareChanged, context, std::move(changed));
}

void AppWindowsGamesStore::reloadHardware()
{
    m_app.reloadHardware();
}

void AppWindowsGamesStore::record(const ChangeEntry &entry)
{
    m_app.tweaks()->record(entry);
}

void AppWindowsGamesStore::toast(const QString &text, bool isError)
{
    m_app.setToast(Toast::make(text, isError));
}
