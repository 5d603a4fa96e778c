#pragma once

#include "Tweaks/TweakAction.h"
#include "Tweaks/TweakDefinition.h"

#include <QList>

#include <memory>

// A loaded catalog entry with one built action per entry of its definition, in
// order. Never changed after loading.
class Tweak
{
public:
    Tweak(TweakDefinition def, QList<ActionPtr> actions);

    const TweakDefinition &def() const { return m_def; }
    const QList<ActionPtr> &actions() const { return m_actions; }
    const QString &id() const { return m_def.id; }
    // True when any action needs administrator rights.
    bool needsAdmin() const { return m_needsAdmin; }

private:
    TweakDefinition m_def;
    QList<ActionPtr> m_actions;
    bool m_needsAdmin = false;
};

using TweakPtr = std::shared_ptr<const Tweak>;
