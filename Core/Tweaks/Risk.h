#pragma once

#include <QString>

#include <optional>

// A tweak's risk, in rising order.
enum class Risk { low, medium, high };

// The risk whose text is exactly `text`; nothing for any other text.
std::optional<Risk> riskFromText(const QString &text);
QString riskText(Risk risk);
