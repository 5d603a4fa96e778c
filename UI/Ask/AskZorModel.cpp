#include "AskZorModel.h"

#include "Assistant/AISettings.h"

AskZorModel::AskZorModel(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_providerID(AISettings::providers().isEmpty() ? QString() : AISettings::providers().first().id)
    , m_model(AISettings::setting(QStringLiteral("ai.groqModel")).value_or(QStringLiteral("openai/gpt-oss-120b")))
{
}

QVariantList AskZorModel::messageList() const
{
    QVariantList list;
    for (const ChatMessage &m : m_messages)
        list << QVariant::fromValue(m);
    return list;
}

void AskZorModel::setShowSettings(bool on)
{
    if (on == m_showSettings)
        return;
    m_showSettings = on;
    emit showSettingsChanged();
}
