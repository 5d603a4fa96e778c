#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The mascot pictures for views: `MascotImages.source(mood)` gives the address of the
// cut-out picture for the current palette, served from the picture cache by the
// "mascot" image provider, which the singleton installs on its engine.
class MascotSource : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MascotImages)
    QML_SINGLETON

public:
    // "image://mascot/<key>", or an empty address when the mood has no picture (the
    // caller then draws what it shows without one).
    Q_INVOKABLE QUrl source(const QString &mood) const;

    static MascotSource *create(QQmlEngine *engine, QJSEngine *);

private:
    MascotSource() = default;
};
