/*
 * Reads a service address from the settings and lets it through only in a form the header allows.
 */
#include "Updates/AddressSetting.h"

#include "Platform/UserDefaults.h"

#include <QVariant>

QUrl AddressSetting::read(const QString &key, const QString &absent)
{
    const QVariant stored = UserDefaults(QStringLiteral("dev.zorvek.mac")).value(key);
    // A stored value of another type gives an invalid address instead of falling back to `absent`.
    if (stored.isValid() && stored.typeId() != QMetaType::QString)
        return {};
    const QUrl url(stored.isValid() ? stored.toString() : absent, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}
