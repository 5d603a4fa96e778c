/*
 * Builds the boost model idle, with no games listed.
 */
#include "BoostModel.h"

BoostModel::BoostModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}
