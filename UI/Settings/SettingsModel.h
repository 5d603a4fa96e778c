#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The Settings page's own state, read afresh each time the page is built: the
// motion choice, the launch screen, the login item, the admin helper's state and
// the note of the last failure. Every change calls one service or writes one
// setting, synchronously, on the main thread.
class SettingsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString animations READ animations WRITE setAnimations NOTIFY animationsChanged)
    Q_PROPERTY(bool splash READ splash WRITE setSplash NOTIFY splashChanged)
    Q_PROPERTY(bool loginItem READ loginItem WRITE setLoginItem NOTIFY loginItemChanged)
    Q_PROPERTY(QString helperStatus READ helperStatus NOTIFY helperChanged)
    Q_PROPERTY(bool helperEnabled READ helperEnabled NOTIFY helperChanged)
    Q_PROPERTY(QVariant note READ noteValue NOTIFY noteChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
    QML_ELEMENT

public:
    explicit SettingsModel(QObject *parent = nullptr);

    // "system", "on" or "off"; a change is stored under "animations" at once.
    QString animations() const { return m_animations; }
    void setAnimations(const QString &value);
    Q_SIGNAL void animationsChanged();

    // Stored under "showSplash"; it takes effect at the next start.
    bool splash() const { return m_splash; }
    void setSplash(bool on);
    Q_SIGNAL void splashChanged();

    // Registers or removes the login item. When that fails the note says why and
    // the switch shows the item's real state, without trying the opposite.
    bool loginItem() const { return m_loginItem; }
    void setLoginItem(bool on);
    Q_SIGNAL void loginItemChanged();

    QString helperStatus() const { return m_helperStatus; }
    // The helper daemon's registration is enabled, read on every call.
    bool helperEnabled() const;
    Q_SIGNAL void helperChanged();

    const std::optional<QString> &note() const { return m_note; }
    QVariant noteValue() const { return m_note ? QVariant(*m_note) : QVariant(); }
    Q_SIGNAL void noteChanged();

    // The stored theme, "dark" when absent: the chip storing exactly this text
    // is the chosen one.
    QString theme() const;
    Q_SIGNAL void themeChanged();

    Q_INVOKABLE void installHelper();
    Q_INVOKABLE void removeHelper();
    Q_INVOKABLE void openDataFolder();
    // Opens the "website" setting's address; nothing when it is not a web address.
    Q_INVOKABLE void openWebsite();

private:
    void setNote(const QString &note);
    void refreshHelper();

    QString m_animations;
    bool m_splash = true;
    bool m_loginItem = false;
    QString m_helperStatus;
    std::optional<QString> m_note;
};
