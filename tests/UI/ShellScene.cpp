#include "ShellScene.h"

#include "PageRoute.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

ShellScene::ShellScene(const QByteArray &catalog, bool splash, const std::function<void(SimMac &)> &prepare,
                       const std::function<void(AppModel::Services &)> &services, const QString &machine)
    : world(catalog, machine)
    , m_app(build(prepare, services))
{
    m_scene = std::make_unique<QmlScene>(
        "RootView {}",
        QVariantMap{{QStringLiteral("app"), QVariant::fromValue(&m_app)}, {QStringLiteral("splash"), splash}},
        QSize(1440, 900));
    EXPECT_TRUE(m_scene->error().isEmpty()) << m_scene->error().toStdString();
}

namespace {

// The first visible item of that name below `from` in the visual tree.
QQuickItem *below(QQuickItem *from, const QString &name, bool onScreen)
{
    for (QQuickItem *child : from->childItems()) {
        if (onScreen && !child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = below(child, name, onScreen))
            return found;
    }
    return nullptr;
}

} // namespace

AppModel &ShellScene::build(const std::function<void(SimMac &)> &prepare,
                            const std::function<void(AppModel::Services &)> &services)
{
    if (prepare)
        prepare(world.mac);
    if (services)
        services(world.services);
    return world.store();
}

QQuickItem *ShellScene::item(const QString &path, bool onScreen) const
{
    QQuickItem *at = m_scene->root();
    for (const QString &name : path.split(QLatin1Char('/'))) {
        if (!at)
            return nullptr;
        at = below(at, name, onScreen);
    }
    return at;
}

bool ShellScene::click(const QString &path)
{
    QQuickItem *target = nullptr;
    if (!waitFor([&] { return (target = item(path)) != nullptr; }))
        return false;
    for (QQuickItem *p = target->parentItem(); p; p = p->parentItem()) {
        if (auto *flick = qobject_cast<QQuickItem *>(p); flick && flick->inherits("QQuickFlickable")) {
            const QPointF inContent = target->mapToItem(flick->property("contentItem").value<QQuickItem *>(), QPointF());
            const qreal top = flick->property("contentY").toReal();
            // Into the middle of the view, clear of the overlays at its bottom.
            if (inContent.y() < top || inContent.y() + target->height() > top + flick->height() - 120) {
                const qreal most = qMax(0.0, flick->property("contentHeight").toReal() - flick->height());
                flick->setProperty("contentY", qBound(0.0, inContent.y() - (flick->height() - target->height()) / 2, most));
            }
            break;
        }
    }
    QTest::qWait(10);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&m_scene->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool ShellScene::open(const QString &page, const QString &category)
{
    if (!m_app.open(page, category))
        return false;
    const QString name = QStringLiteral("page-") + PageRoute::identityOf(m_app.page());
    return waitFor([&] { return item(name) != nullptr; });
}

QQuickItem *ShellScene::page() const
{
    return item(QStringLiteral("page-") + PageRoute::identityOf(m_app.page()));
}
