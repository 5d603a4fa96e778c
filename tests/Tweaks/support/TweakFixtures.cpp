/*
 * Builds actions, engines and files for the tweak tests from text given in the test.
 */
#include "support/TweakFixtures.h"

#include "support/SimMac.h"
#include "Tweaks/ActionDefinition.h"
#include "Tweaks/ActionFactory.h"
#include "Tweaks/Json5.h"

#include <QFile>

#include <gtest/gtest.h>

namespace TweakFixtures {

ActionPtr action(const char *json5)
{
    Json5::Error error;
    const auto v = Json5::parse(json5, &error);
    // Records the failure but goes on, with a null value in place of the action's JSON.
    if (!v)
        ADD_FAILURE() << json5 << ": " << error.text().toStdString();
    return ActionFactory::make(ActionDefinition::fromJson(v.value_or(QJsonValue()), QStringLiteral("action")));
}

std::unique_ptr<TweakEngine> engine(const SimMac &mac, const QByteArray &catalog)
{
    const QString path = mac.tempDir() + QStringLiteral("/tweaks.json");
    // Written first, because the engine is given just the path.
    writeFile(path, catalog);
    return std::make_unique<TweakEngine>(path);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    // The file is flushed and closed when `f` goes out of scope.
    f.write(bytes);
}

} // namespace TweakFixtures
