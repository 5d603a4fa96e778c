#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class UserDefaults;

// The stored user settings: the application's user-defaults domain, typed as on
// macOS (a truth value stays a truth value; the text "no" is not one). Every read
// goes to the store; nothing is cached.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool menuBar READ menuBar NOTIFY changed)
    Q_PROPERTY(bool showSplash READ showSplash NOTIFY changed)
    Q_PROPERTY(bool noCharts READ noCharts NOTIFY changed)
    Q_PROPERTY(QString theme READ theme NOTIFY changed)
    Q_PROPERTY(QString animations READ animations NOTIFY changed)
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *domain = "dev.zorvek.mac";

    // The store itself, for readers and writers of other keys.
    static UserDefaults store();

    // The stored object, invalid when absent.
    static QVariant value(const QString &key);
    // False when the store could not be written.
    static bool setValue(const QString &key, const QVariant &value);
    static bool remove(const QString &key);

    // A truth value where a stored object of any other type counts as absent.
    static bool flag(const QString &key, bool absent);
    // The store's plain Boolean read: numbers and texts convert, absent is false.
    static bool plainBool(const QString &key);
    // The text stored under a key, or a fallback when absent or not a text.
    static QString text(const QString &key, const QString &absent);

    static bool menuBar() { return flag(QStringLiteral("menuBar"), true); }
    static bool showSplash() { return flag(QStringLiteral("showSplash"), true); }
    static bool noCharts() { return plainBool(QStringLiteral("noCharts")); }
    static QString theme() { return text(QStringLiteral("theme"), QStringLiteral("dark")); }
    static QString animations() { return text(QStringLiteral("animations"), QStringLiteral("system")); }

    // Writes through the store and tells the views that read settings.
    Q_INVOKABLE bool write(const QString &key, const QVariant &value);
    Q_INVOKABLE QVariant read(const QString &key) const { return value(key); }

    static AppSettings *create(QQmlEngine *, QJSEngine *);
    static AppSettings *instance();

    Q_SIGNAL void changed();

private:
    AppSettings() = default;
};
