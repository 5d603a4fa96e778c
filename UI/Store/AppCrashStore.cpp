#include "AppCrashStore.h"

#include "AppModel.h"

void AppCrashStore::ask(const QString &question)
{
    m_app.setZorOpen(true);
    Q_UNUSED(question);
}
