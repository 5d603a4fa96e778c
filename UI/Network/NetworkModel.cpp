#include "NetworkModel.h"

NetworkModel::NetworkModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}
