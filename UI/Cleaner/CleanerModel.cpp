#include "CleanerModel.h"

CleanerModel::CleanerModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}
