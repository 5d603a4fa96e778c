#include "CrashModel.h"

CrashModel::CrashModel(QObject *parent)
    : QObject(parent)
{
}
