#include "WindowsGamesModel.h"

WindowsGamesModel::WindowsGamesModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}
