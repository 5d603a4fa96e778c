#pragma once

#include "Assistant/AIProvider.h"

#include <QString>

#include <optional>

// One place the assistant's client asks: a provider with the user's key, or the
// maker's shared service.
struct Endpoint
{
    QString name;                       // the provider's name, or "Zorvek's shared AI"
    QString chatURL;
    std::optional<QString> key;         // absent for the shared service
    std::optional<AIProvider> provider; // absent for the shared service
};
