#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Application icons for views: `BundleIcons.source(file)` gives the address under
// which the "bundleicon" image provider, which the singleton installs on its
// engine, serves the icon file of a bundle. The file is read as a regular file of
// bounded size only (a FIFO or a device in its place is refused at once) and
// decoded from those bytes.
class BundleIcons : public QObject
{
    Q_OBJECT
    QML_SINGLETON
    QML_ELEMENT

public:
    // "image://bundleicon/<file, base64url-encoded>"; an empty address for an
    // empty file name.
    Q_INVOKABLE QUrl source(const QString &file) const;

    // The picture in `file`, scaled to fit `size` when that is valid; a null image
    // when it cannot be read or decoded.
    static QImage image(const QString &file, const QSize &size = {});

    static BundleIcons *create(QQmlEngine *engine, QJSEngine *);

private:
    BundleIcons() = default;
};
