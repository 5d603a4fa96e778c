#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The fonts shipped in the resource folder, and the names views ask for them by:
// PostScript names with a size in points.
class ZorFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Face {
        const char *postScriptName;
        const char *family;
        QFont::Weight weight;
    };

    // Registers every ".ttf" file of the resource folder's "Fonts" for this process.
    // Never fails; calling it again is harmless.
    static void registerFonts();
    static void registerFrom(const QString &folder);

    // The face behind a PostScript name; nullptr for a name not in the table.
    static const Face *face(const QString &postScriptName);
    static QList<Face> faces();

    // The font for a PostScript name at a size in points (one point is one logical
    // pixel, as on the Mac), with extra letter spacing in points. A name not in the
    // table gives the system font at that size.
    static QFont font(const QString &postScriptName, qreal size, qreal tracking = 0);

    Q_INVOKABLE QFont get(const QString &postScriptName, qreal size, qreal tracking = 0) const
    {
        return font(postScriptName, size, tracking);
    }

    static ZorFont *create(QQmlEngine *, QJSEngine *);

private:
    ZorFont() = default;
};
