#include "ControllerModel.h"

ControllerModel::ControllerModel(QObject *parent)
    : QObject(parent)
{
}

const QStringList &ControllerModel::buttons()
{
    static const QStringList names = {
        QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("X"),       QStringLiteral("Y"),
        QStringLiteral("LB"), QStringLiteral("RB"), QStringLiteral("LT"),      QStringLiteral("RT"),
        QStringLiteral("↑"),  QStringLiteral("↓"),  QStringLiteral("←"),       QStringLiteral("→"),
        QStringLiteral("L3"), QStringLiteral("R3"), QStringLiteral("L stick"), QStringLiteral("R stick"),
        QStringLiteral("Menu"),
    };
    return names;
}
