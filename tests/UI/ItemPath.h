#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// Items of a scene found by a path of object names ("card-dock/switch"), each
// below the one before, and clicked as a user would click them.
namespace ItemPath {

// The item at `path` below `root`; nullptr when any is missing (or hidden, when `onScreen`).
QQuickItem *find(QQuickItem *root, const QString &path, bool onScreen = true);
// Clicks the centre of an item shown in the window, first scrolling it into view
// in its list.
void click(QQuickWindow &window, QQuickItem *target);

} // namespace ItemPath
