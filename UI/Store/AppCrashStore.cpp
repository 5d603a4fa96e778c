#include "AppCrashStore.h"

#include "AppModel.h"
#include "AskZorModel.h"

void AppCrashStore::ask(const QString &question)
{
    // Opens the Ask panel on its chat and sends the question.
    m_app.zor()->openWith(question);
}
