#include "StartupModel.h"

StartupModel::StartupModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}
