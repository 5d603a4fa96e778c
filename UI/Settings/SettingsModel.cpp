/*
 * Backs the settings page by caching most values when the model is built and pushing each change
 * straight to a service or a stored setting. Setters drop an unchanged value, then update the
 * member before they signal, so a reader reacting to the signal sees the new value. Service
 * failures arrive as exceptions. The login item and the helper's installation turn them into the
 * note, and all the service calls then re-read the real state or keep the confirmed one. The theme
 * and the helper's enabled flag are not cached but read on each call.
 */
#include "SettingsModel.h"

#include "AppSettings.h"

#include "Platform/LoginItem.h"
#include "Platform/ServiceManagement.h"
#include "Platform/Workspace.h"
#include "System/Paths.h"
#include "System/PrivilegedHelper.h"
#include "Updates/AddressSetting.h"

#include <QUrl>

#include <exception>

namespace {

// ServiceManagement errors carry their own description, so that type is tried first; any other
// exception falls back to what(), read as UTF-8.
QString description(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const ServiceManagement::Error *>(&e))
        return error->description();
    return QString::fromUtf8(e.what());
}

} // namespace

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent)
    , m_animations(AppSettings::animations())
    , m_splash(AppSettings::showSplash())
    , m_loginItem(LoginItem::enabled())
    , m_helperStatus(PrivilegedHelper::statusText())
{
    // Forwarded whichever setting changed, so themeChanged may fire while the theme is the same;
    // theme() reads the stored value afresh.
    connect(AppSettings::instance(), &AppSettings::changed, this, &SettingsModel::themeChanged);
}

void SettingsModel::setAnimations(const QString &value)
{
    if (value == m_animations)
        return;
    m_animations = value;
    AppSettings::instance()->write(QStringLiteral("animations"), value);
    emit animationsChanged();
}

void SettingsModel::setSplash(bool on)
{
    if (on == m_splash)
        return;
    m_splash = on;
    AppSettings::instance()->write(QStringLiteral("showSplash"), on);
    emit splashChanged();
}

void SettingsModel::setLoginItem(bool on)
{
    if (on == m_loginItem)
        return;
    try {
        if (on)
            LoginItem::registerItem();
        else
            LoginItem::unregisterItem();
        // Reached only when the service call did not throw, so a failed switch never leaves the
        // requested value here.
        m_loginItem = on;
    } catch (const std::exception &e) {
        setNote(QStringLiteral("Open at login: ") + description(e));
        // Asks the system instead of assuming the old value: if registering throws with the switch
        // going from off to on, the member becomes whatever the item really is.
        m_loginItem = LoginItem::enabled();
    }
    // Also after a failure: the switch was moved and must show the real state.
    emit loginItemChanged();
}

bool SettingsModel::helperEnabled() const
{
    return ServiceManagement::daemonStatus(QStringLiteral("dev.zorvek.mac.helper.plist"))
           == ServiceManagement::Status::Enabled;
}

QString SettingsModel::theme() const
{
    return AppSettings::theme();
}

void SettingsModel::installHelper()
{
    try {
        PrivilegedHelper::install();
    } catch (const std::exception &e) {
        setNote(QStringLiteral("Admin helper: ") + description(e));
    }
    // Runs after success and failure alike, because a failed install may still have changed what
    // the status text says.
    refreshHelper();
}

void SettingsModel::removeHelper()
{
    try {
        PrivilegedHelper::uninstall();
    } catch (const std::exception &) {
        // Not reported: the status and the button show the real state.
    }
    refreshHelper();
}

void SettingsModel::openDataFolder()
{
    Workspace::openFile(Paths::support());
}

void SettingsModel::openWebsite()
{
    // The built-in address is handed over as the fallback; an invalid result opens nothing and
    // leaves no note.
    const QUrl url = AddressSetting::read(QStringLiteral("website"), QStringLiteral("https://zorvek.dev"));
    if (url.isValid())
        Workspace::openUrl(url.toString());
}

void SettingsModel::setNote(const QString &note)
{
    m_note = note;
    emit noteChanged();
}

// One signal serves both helper properties: the status text is cached here, while helperEnabled()
// queries the daemon again when it is read.
void SettingsModel::refreshHelper()
{
    m_helperStatus = PrivilegedHelper::statusText();
    emit helperChanged();
}
