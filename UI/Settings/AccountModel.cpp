#include "AccountModel.h"

AccountModel::AccountModel(QObject *parent)
    : QObject(parent)
{
}
