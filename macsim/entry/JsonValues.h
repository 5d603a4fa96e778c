#pragma once

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <string>

// Reading the state files' values the way the Qt tools read them: a missing or
// mistyped value gives the default.
namespace JsonValues {

// The member `key` of an object; null for a missing member or a value that is no object.
inline nlohmann::json member(const nlohmann::json &object, const std::string &key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nlohmann::json() : *it;
}

inline double number(const nlohmann::json &v, double fallback)
{
    return v.is_number() ? v.get<double>() : fallback;
}

// A number with no fraction, else `fallback`.
inline int integer(const nlohmann::json &v, int fallback)
{
    if (!v.is_number())
        return fallback;
    const double d = v.get<double>();
    return d == std::floor(d) && d >= INT_MIN && d <= INT_MAX ? int(d) : fallback;
}

inline std::string text(const nlohmann::json &v)
{
    return v.is_string() ? v.get<std::string>() : std::string();
}

inline bool flag(const nlohmann::json &v)
{
    return v.is_boolean() && v.get<bool>();
}

} // namespace JsonValues
