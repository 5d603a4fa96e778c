#pragma once

#include <QString>

#include <functional>
#include <optional>

// The mascot's expression. Its text names the picture.
class MascotMood
{
public:
    enum Value { normal, happy, thinking, working, goodjob, wink, cool, surprised };

    // What the mood follows, as the store holds it.
    struct Signals
    {
        bool bulkBusy = false;
        bool anyBusy = false;
        bool assistantThinking = false;
        bool celebrating = false;
        bool loading = false;
        bool errorToast = false;
        double healthScore = 0;
        // Asked only when the score is 90 or more.
        std::function<bool()> nothingRecommendedPending;
    };

    MascotMood(Value value = normal)
        : m_value(value)
    {
    }

    Value value() const { return m_value; }
    QString text() const;
    // The mood whose text is exactly `text`.
    static std::optional<MascotMood> fromText(const QString &text);

    // The first rule that holds: busy or thinking assistant, celebration, loading,
    // an error toast, a healthy Mac with nothing left to recommend.
    static MascotMood of(const Signals &s);

    friend bool operator==(MascotMood a, MascotMood b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};
