#pragma once

#include <QException>

// The asking task was cancelled, or its running request was. Callers show it as
// stopped, never as a failure.
class CancellationError : public QException
{
public:
    const char *what() const noexcept override { return "cancelled"; }
    void raise() const override { throw *this; }
    CancellationError *clone() const override { return new CancellationError(*this); }
};
