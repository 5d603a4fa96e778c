#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>
#include <variant>

// A catalog value: a truth value, a number or a text. Values of different cases are
// never equal; numbers compare exactly.
class JSONValue
{
public:
    JSONValue(bool b) : m_value(b) {}
    JSONValue(double n) : m_value(n) {}
    JSONValue(int n) : m_value(double(n)) {}
    JSONValue(const QString &s) : m_value(s) {}
    JSONValue(const char *s) : m_value(QString::fromUtf8(s)) {}

    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }

    bool toBool() const { return isBool() && std::get<bool>(m_value); }
    double toNumber() const { return isNumber() ? std::get<double>(m_value) : 0.0; }
    QString toText() const { return isText() ? std::get<QString>(m_value) : QString(); }

    // A bare JSON truth value, number or string; nothing for anything else.
    static std::optional<JSONValue> fromJson(const QJsonValue &v);
    QJsonValue toJson() const;

    friend bool operator==(const JSONValue &, const JSONValue &) = default;

private:
    std::variant<bool, double, QString> m_value;
};
