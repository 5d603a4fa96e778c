#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The game-controller tester of the Mac-health page: which inputs are held now
// and the last one that was.
class ControllerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(QVariant lastInput READ lastInputValue NOTIFY lastInputChanged)
    Q_PROPERTY(QStringList buttons READ buttons CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the controller model.")

public:
    explicit ControllerModel(QObject *parent = nullptr);

    // The 17 inputs in the order of the test grid.
    static const QStringList &buttons();

    QStringList pressed() const { return m_pressed; }
    Q_SIGNAL void pressedChanged();

    const std::optional<QString> &lastInput() const { return m_lastInput; }
    QVariant lastInputValue() const { return m_lastInput ? QVariant(*m_lastInput) : QVariant(); }
    Q_SIGNAL void lastInputChanged();

private:
    QStringList m_pressed;
    std::optional<QString> m_lastInput;
};
