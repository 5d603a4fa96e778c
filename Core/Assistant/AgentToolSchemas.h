#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

// What the assistant's model is offered: the ten function schemas sent with
// every request that offers tools, and the things it may suggest doing.
namespace AgentToolSchemas {

struct Action
{
    QString id;
    QString label;
};

// In the order the model sees them.
const QJsonArray &schemas();
// In the order the schema of suggest_action lists them.
const QList<Action> &actions();

} // namespace AgentToolSchemas
