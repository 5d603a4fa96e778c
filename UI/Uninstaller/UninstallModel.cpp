#include "UninstallModel.h"

UninstallModel::UninstallModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}

void UninstallModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit searchChanged();
}
