/*
 * Reads and writes settings through a store handle built for each call, so no value is kept in
 * between. The typed readers check the stored type and fall back rather than convert, except
 * plainBool(). Views bound to the properties hear of a change only through write(); setValue() and
 * remove() emit nothing.
 */
#include "AppSettings.h"

#include "Platform/UserDefaults.h"

#include <QJSEngine>
#include <QRegularExpression>

UserDefaults AppSettings::store()
{
    return UserDefaults(QString::fromLatin1(domain));
}

QVariant AppSettings::value(const QString &key)
{
    return store().value(key);
}

bool AppSettings::setValue(const QString &key, const QVariant &value)
{
    return store().setValue(key, value);
}

bool AppSettings::remove(const QString &key)
{
    return store().remove(key);
}

bool AppSettings::flag(const QString &key, bool absent)
{
    const QVariant v = value(key);
    // A stored number 0 or text "false" gives `absent`, so menuBar() stays true for both.
    return v.typeId() == QMetaType::Bool ? v.toBool() : absent;
}

bool AppSettings::plainBool(const QString &key)
{
    const QVariant v = value(key);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    case QMetaType::QString: {
        // A text counts when it starts (after blanks, a sign and zeros) with Y, T or 1-9.
        static const QRegularExpression yes(QStringLiteral("^\\s*[+-]?0*[YyTt1-9]"));
        // "007" matches at the 7; "0.5" stops at the dot and is false, though the number 0.5 is
        // true.
        return yes.match(v.toString()).hasMatch();
    }
    default:
        return false;
    }
}

QString AppSettings::text(const QString &key, const QString &absent)
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : absent;
}

bool AppSettings::write(const QString &key, const QVariant &v)
{
    const bool ok = setValue(key, v);
    emit changed();
    return ok;
}

AppSettings *AppSettings::instance()
{
    static AppSettings *settings = new AppSettings;
    return settings;
}

AppSettings *AppSettings::create(QQmlEngine *, QJSEngine *)
{
    AppSettings *s = instance();
    // Otherwise the QML engine would delete the shared static object when it goes.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}
