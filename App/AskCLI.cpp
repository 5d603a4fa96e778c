/*
 * Puts one question to the assistant and prints the outcome. run() builds the store, turns the
 * event loop so that start-up work can proceed, then keeps turning it until the answer's future
 * has finished. A failed or stopped question ends in the one catch block, which prints it as text.
 */
#include "AskCLI.h"

#include "Console.h"
#include "Store/AppAgentStore.h"
#include "Store/AppModel.h"

#include "Assistant/ZorAgent.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Holds the caller for about ms milliseconds while timers and queued calls still run; a plain
// sleep on this thread would stall them.
void turn(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

namespace AskCLI {

int run(const QString &question, int settleMs)
{
    AppModel store;
    turn(settleMs);
    const AppAgentStore view(store);
    ZorAgent agent(view);
    // The streamed text is not shown: only the final answer is printed.
    QFuture<ZorAgent::Answer> asked = agent.ask(question);
    while (!asked.isFinished())
        turn(200);

    try {
        // A finished future without a result holds an exception or was cancelled. The first is
        // thrown by waitForFinished(), the second by the line after it, so result() is never asked
        // for a value that is not there.
        if (asked.resultCount() == 0) {
            asked.waitForFinished(); // rethrows the question's error
            throw std::runtime_error("cancelled");
        }
        const ZorAgent::Answer answer = asked.result();
        const QString service = agent.client().lastProvider().value_or(QStringLiteral("?"));
        Console::line(QLatin1Char('[') + Console::printable(service) + QStringLiteral("]\n")
                      + Console::printable(answer.text));
        for (const AgentSuggestion &s : answer.suggestions)
            Console::line(QStringLiteral("  -> ") + Console::printable(s.kind) + QStringLiteral(": ")
                          + Console::printable(s.label) + QStringLiteral(" (") + Console::printable(s.target)
                          + QLatin1Char(')'));
        return 0;
    } catch (...) {
        const QString failure =
            ZorAgent::failureText(std::current_exception()).value_or(QStringLiteral("The question was stopped."));
        Console::line(QStringLiteral("Error: ") + Console::printable(failure));
        // Like a success: the failure shows only in the printed text.
        return 0;
    }
}

} // namespace AskCLI
