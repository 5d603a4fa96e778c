/*
 * Both lists are rebuilt on each call from one of two sources, picked by SystemRoot::simulated():
 * the entries of displays.json, or Qt's screens. The helpers above the namespace hide the
 * differences, so that active() and screens() walk the same source in the same order and give a
 * display the same id. No state is kept between calls.
 */
#include "Platform/Displays.h"

#include "Platform/SystemRoot.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

namespace {

QJsonArray simulatedDisplays()
{
    QFile f(SystemRoot::root() + QStringLiteral("/var/macsim/displays.json"));
    // A missing or malformed file ends in an empty array, and so in empty lists, not an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("displays")).toArray();
}

Displays::Mode mode(const QJsonObject &o)
{
    return {o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt(),
            o.value(QStringLiteral("hz")).toDouble()};
}

QList<QScreen *> qtScreens()
{
    // QGuiApplication::screens() needs a GUI application; a program with only a QCoreApplication,
    // or none yet, gets no screens.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::screens();
}

// Qt has no display ids: a screen's position in Qt's list stands in for one.
quint32 qtId(qsizetype index)
{
    // Index 0 becomes id 1, which leaves 0, the default in Display and Screen, unused.
    return quint32(index + 1);
}

bool qtBuiltIn(const QScreen *screen)
{
    const QString n = screen->name();
    return n.startsWith(QLatin1String("eDP")) || n.startsWith(QLatin1String("LVDS"))
           || n.startsWith(QLatin1String("DSI")) || n.startsWith(QLatin1String("Built-in"));
}

} // namespace

namespace Displays {

QList<Display> active()
{
    QList<Display> list;
    if (SystemRoot::simulated()) {
        for (const QJsonValue &v : simulatedDisplays()) {
            const QJsonObject o = v.toObject();
            Display d;
            d.id = quint32(o.value(QStringLiteral("id")).toInteger());
            d.builtIn = o.value(QStringLiteral("builtIn")).toBool();
            // Without a "current" object the optional stays empty, which differs from a mode of
            // all zeros.
            if (o.value(QStringLiteral("current")).isObject())
                d.current = mode(o.value(QStringLiteral("current")).toObject());
            for (const QJsonValue &m : o.value(QStringLiteral("modes")).toArray())
                d.modes << mode(m.toObject());
            list << d;
        }
        return list;
    }
    const QList<QScreen *> all = qtScreens();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QScreen *s = all[i];
        // QScreen::size() is in device-independent pixels: 1440x900 at ratio 2 becomes 2880x1800.
        const QSize px = s->size() * s->devicePixelRatio();
        const Mode current{px.width(), px.height(), s->refreshRate()};
        list << Display{qtId(i), qtBuiltIn(s), current, {current}};
    }
    return list;
}

QList<Screen> screens()
{
    QList<Screen> list;
    if (SystemRoot::simulated()) {
        for (const QJsonValue &v : simulatedDisplays()) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("screenName")).isString())
                list << Screen{quint32(o.value(QStringLiteral("id")).toInteger()),
                               o.value(QStringLiteral("screenName")).toString()};
        }
        return list;
    }
    const QList<QScreen *> all = qtScreens();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString model = all[i]->model();
        list << Screen{qtId(i), model.isEmpty() ? all[i]->name() : model};
    }
    return list;
}

} // namespace Displays
