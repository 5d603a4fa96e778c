#include "AlertRequest.h"

#include <utility>

void AlertRequest::ask(const Alert &alert, Answer answer)
{
    // An open alert is cancelled before the new one shows (also one its own
    // answer raised).
    while (m_alert) {
        const Answer previous = std::exchange(m_answer, {});
        m_alert.reset();
        if (previous)
            previous(false);
    }
    m_alert = alert;
    m_answer = std::move(answer);
    emit changed();
}

void AlertRequest::answer(bool first)
{
    if (!m_alert)
        return;
    // Closed before the answer runs, which may ask again.
    const Answer answer = std::exchange(m_answer, {});
    m_alert.reset();
    emit changed();
    if (answer)
        answer(first);
}
