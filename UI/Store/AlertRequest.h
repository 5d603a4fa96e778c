#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The alert a page model raises in the main window: a message, an informative
// text and two buttons, the first the default. Asking returns at once; the answer
// comes when the window's alert is answered (true: the first button). Asking while
// an alert is open answers that one with the second button first. An alert still
// open when the request is destroyed is never answered.
class AlertRequest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString informative READ informative NOTIFY changed)
    Q_PROPERTY(QString firstButton READ firstButton NOTIFY changed)
    Q_PROPERTY(QString secondButton READ secondButton NOTIFY changed)
    Q_PROPERTY(bool warning READ warning NOTIFY changed)
    QML_ELEMENT
    QML_UNCREATABLE("The store owns the alert request.")

public:
    struct Alert
    {
        QString message;
        QString informative;
        QString firstButton;  // the default: Return
        QString secondButton; // Escape
        bool warning = false; // drawn with the warning mark

        friend bool operator==(const Alert &, const Alert &) = default;
    };
    using Answer = std::function<void(bool first)>;

    using QObject::QObject;

    void ask(const Alert &alert, Answer answer);
    // Closes the open alert and calls its answer; nothing when none is open.
    Q_INVOKABLE void answer(bool first);

    const std::optional<Alert> &current() const { return m_alert; }
    bool isOpen() const { return m_alert.has_value(); }
    QString message() const { return m_alert ? m_alert->message : QString(); }
    QString informative() const { return m_alert ? m_alert->informative : QString(); }
    QString firstButton() const { return m_alert ? m_alert->firstButton : QString(); }
    QString secondButton() const { return m_alert ? m_alert->secondButton : QString(); }
    bool warning() const { return m_alert && m_alert->warning; }
    Q_SIGNAL void changed();

private:
    std::optional<Alert> m_alert;
    Answer m_answer;
};
