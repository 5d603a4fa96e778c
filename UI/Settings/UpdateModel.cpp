#include "UpdateModel.h"

UpdateModel::UpdateModel(QObject *parent)
    : QObject(parent)
{
}
