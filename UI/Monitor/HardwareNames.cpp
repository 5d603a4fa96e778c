/*
 * Shortens names by case-sensitive removal of fixed words wherever they stand, so "NVIDIA GeForce
 * RTX 3080" becomes "RTX 3080".
 */
#include "HardwareNames.h"

namespace HardwareNames {

QString processor(const QString &cpu)
{
    QString name = cpu;
    name.remove(QStringLiteral("Intel(R) "));
    name.remove(QStringLiteral("(TM)"));
    name.remove(QStringLiteral(" CPU"));
    return name;
}

QString graphics(const QString &gpu)
{
    QString name = gpu;
    name.remove(QStringLiteral("NVIDIA GeForce "));
    name.replace(QStringLiteral("AMD Radeon "), QStringLiteral("Radeon "));
    return name;
}

} // namespace HardwareNames
