#pragma once

#include <QString>
#include <QStringList>

// The icon (a system symbol name) and subtitle of each tweak category.
namespace CategoryInfo {

// The known categories, in the order the sidebar lists them.
const QStringList &known();

QString icon(const QString &category);
QString subtitle(const QString &category);

} // namespace CategoryInfo
