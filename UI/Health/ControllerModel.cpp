/*
 * Turns controller events into the pad list, the held inputs and the last input. Signals from
 * GameControllers are queued to reload or report: reload rebuilds the pads and the set of ids
 * input is accepted from, and report applies a state only for an id in that set. m_pressed shows
 * one controller at a time, and m_pressedBy tells reload whose inputs to clear.
 */
#include "ControllerModel.h"

#include "Platform/GameControllers.h"

#include <cmath>

ControllerModel::ControllerModel(QObject *parent)
    : QObject(parent)
    , m_source(new GameControllers(this))
{
    // Connections, disconnections and input are all handled later on the main
    // thread, in the order they happened.
    const auto reloadLater = [this] { QMetaObject::invokeMethod(this, &ControllerModel::reload, Qt::QueuedConnection); };
    connect(m_source, &GameControllers::controllerConnected, this, reloadLater);
    connect(m_source, &GameControllers::controllerDisconnected, this, reloadLater);
    // The held names are worked out while the signal is delivered, so the queued call carries its
    // own list and does not refer back to state.
    connect(m_source, &GameControllers::gamepadChanged, this, [this](quint64 pad, const GamepadState &state) {
        QMetaObject::invokeMethod(this, [this, pad, names = held(state)] { report(pad, names); }, Qt::QueuedConnection);
    });
    reload();
}

void ControllerModel::setListening(bool on)
{
    m_source->setPaused(!on);
}

const QStringList &ControllerModel::buttons()
{
    static const QStringList names = {
        QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("X"),       QStringLiteral("Y"),
        QStringLiteral("LB"), QStringLiteral("RB"), QStringLiteral("LT"),      QStringLiteral("RT"),
        QStringLiteral("↑"),  QStringLiteral("↓"),  QStringLiteral("←"),       QStringLiteral("→"),
        QStringLiteral("L3"), QStringLiteral("R3"), QStringLiteral("L stick"), QStringLiteral("R stick"),
        QStringLiteral("Menu"),
    };
    return names;
}

QStringList ControllerModel::held(const GamepadState &s)
{
    // The axes' absolute values are added: x 0.2 with y 0.1 makes 0.3 and counts as moved, while
    // 0.25 on one axis alone does not.
    const auto stick = [](const GamepadState::Stick &st) { return std::fabs(st.x) + std::fabs(st.y) > 0.25f; };
    // Entry i belongs to name i in buttons(), so an input has to be added or moved in both lists
    // together.
    const bool on[] = {
        s.buttonA,
        s.buttonB,
        s.buttonX,
        s.buttonY,
        s.leftShoulder,
        s.rightShoulder,
        s.leftTrigger > 0.1f,
        s.rightTrigger > 0.1f,
        s.dpadUp,
        s.dpadDown,
        s.dpadLeft,
        s.dpadRight,
        s.leftThumbstickButton.value_or(false),
        s.rightThumbstickButton.value_or(false),
        stick(s.leftThumbstick),
        stick(s.rightThumbstick),
        s.buttonMenu,
    };
    static_assert(std::size(on) == 17);
    QStringList names;
    for (qsizetype i = 0; i < buttons().size(); ++i)
        if (on[i])
            names << buttons().at(i);
    return names;
}

QVariantList ControllerModel::padList() const
{
    QVariantList list;
    for (const Pad &p : m_pads)
        list << QVariant::fromValue(p);
    return list;
}

void ControllerModel::reload()
{
    QList<Pad> pads;
    QSet<quint64> reporting;
    for (const GameController &c : m_source->controllers()) {
        Pad pad;
        pad.id = c.id;
        pad.name = c.vendorName.isEmpty() ? c.productCategory : c.vendorName;
        if (c.battery) {
            pad.battery = c.battery->level;
            pad.charging = c.battery->state == GameController::BatteryState::Charging;
        }
        pads << pad;
        if (c.extendedGamepad)
            reporting.insert(c.id);
    }
    // Replaced before the check on m_pressedBy below, which must see the new set. A pad without
    // the extended profile is listed but is not in it.
    m_reporting = reporting;
    if (pads != m_pads) {
        m_pads = pads;
        emit padsChanged();
    }
    // A controller unplugged with a button held sends no release.
    if (m_pressedBy && !m_reporting.contains(*m_pressedBy)) {
        m_pressedBy.reset();
        if (!m_pressed.isEmpty()) {
            m_pressed.clear();
            emit pressedChanged();
        }
    }
}

void ControllerModel::report(quint64 pad, const QStringList &held)
{
    // A direct call of reload can overtake a queued report. If it dropped that pad, showing the
    // late report would leave inputs held with no release to come.
    if (!m_reporting.contains(pad))
        return;
    m_pressedBy = pad;
    if (held != m_pressed) {
        m_pressed = held;
        emit pressedChanged();
    }
    // The first in grid order, not in time: pressing B while A is held keeps "A". Letting go of
    // everything leaves the last input as it was.
    if (!held.isEmpty() && m_lastInput != held.first()) {
        m_lastInput = held.first();
        emit lastInputChanged();
    }
}
