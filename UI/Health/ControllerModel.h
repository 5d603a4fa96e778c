#pragma once

#include "ControllerPad.h"

#include "Platform/GamepadState.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GameControllers;

// The game-controller tester of the Mac-health page: the connected controllers
// with their batteries, which inputs are held now and the last one that was.
class ControllerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList pads READ padList NOTIFY padsChanged)
    Q_PROPERTY(QStringList pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(QVariant lastInput READ lastInputValue NOTIFY lastInputChanged)
    Q_PROPERTY(QStringList buttons READ buttons CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the controller model.")

public:
    using Pad = ControllerPad;

    // Follows the controllers that connect and disconnect, and loads the list.
    explicit ControllerModel(QObject *parent = nullptr);

    // The 17 inputs in the order of evaluation and of the test grid.
    static const QStringList &buttons();
    // The names of `buttons` that `state` holds, in that order.
    static QStringList held(const GamepadState &state);

    // In the order the platform lists them.
    const QList<Pad> &pads() const { return m_pads; }
    QVariantList padList() const;
    Q_SIGNAL void padsChanged();

    // The inputs held at the latest input report, in the order of `buttons`.
    QStringList pressed() const { return m_pressed; }
    Q_SIGNAL void pressedChanged();

    // The first input held in the latest report that held any; never cleared.
    const std::optional<QString> &lastInput() const { return m_lastInput; }
    QVariant lastInputValue() const { return m_lastInput ? QVariant(*m_lastInput) : QVariant(); }
    Q_SIGNAL void lastInputChanged();

    // Lists the controllers again and takes input from each that has the extended
    // profile. When the controller whose report is showing is gone, what it held
    // is let go.
    Q_INVOKABLE void reload();

    // Whether controllers are followed: only while a window can show them. Taken up
    // again, what changed meanwhile comes in at once.
    void setListening(bool on);

    // The platform's controllers, for tests to pump.
    GameControllers &source() const { return *m_source; }

private:
    void report(quint64 pad, const QStringList &held);

    GameControllers *m_source;
    QList<Pad> m_pads;
    QSet<quint64> m_reporting; // the pads input is taken from
    QStringList m_pressed;
    std::optional<quint64> m_pressedBy; // whose report `pressed` shows
    std::optional<QString> m_lastInput;
};
