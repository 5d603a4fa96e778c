// osascript: the one AppleScript statement the program runs, `do shell script "…"`
// with or without administrator privileges. The simulated Mac's admin.json says how
// the password prompt is answered: "approve", "cancel", "deny" or "nogui".
#include "MacSim.h"

using namespace MacSim;

namespace {

// Decodes an AppleScript string literal starting after its opening quote.
// Returns the text and sets `end` to the index just past the closing quote.
std::optional<QString> literal(const QString &s, qsizetype start, qsizetype &end)
{
    QString text;
    for (qsizetype i = start; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('"')) {
            end = i + 1;
            return text;
        }
        // Steps onto the escaped character at once, so that \" adds a quote instead of ending the
        // literal. Characters other than n, t and r stand for themselves.
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            if (n == QLatin1Char('n'))
                text += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                text += QLatin1Char('\t');
            else if (n == QLatin1Char('r'))
                text += QLatin1Char('\r');
            else
                text += n;
            continue;
        }
        text += c;
    }
    // The text ran out before a closing quote; `end` has not been touched.
    return std::nullopt;
}

// Gives the statement's length as the end of the error range. The number is only part of the
// message: the exit status is 1 whatever it is.
int scriptError(const QString &statement, const QString &message, int number)
{
    err(QStringLiteral("0:%1: execution error: %2 (%3)\n").arg(statement.size()).arg(message).arg(number));
    return 1;
}

int run(Context &ctx)
{
    QStringList lines;
    // Several -e options form the lines of one statement. Other arguments, and an -e with nothing
    // after it, are passed over.
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == QLatin1String("-e") && i + 1 < ctx.args.size())
            lines << ctx.args[++i];
    }
    const QString statement = lines.join(QLatin1Char('\n'));
    // Includes the opening quote, so its length is also the index where the literal's text begins.
    const QString head = QStringLiteral("do shell script \"");
    if (!statement.startsWith(head)) {
        err(QStringLiteral("0:%1: syntax error: The simulated Mac runs only \"do shell script\". (-2741)\n")
                .arg(statement.size()));
        return 1;
    }
    qsizetype end = 0;
    const auto script = literal(statement, head.size(), end);
    if (!script) {
        err(QStringLiteral("%1:%1: syntax error: Expected “\"” but found end of script. (-2741)\n").arg(statement.size()));
        return 1;
    }
    const QString rest = statement.mid(end).trimmed();
    // Must match in full once outer spaces are trimmed. Nothing after the literal means a plain
    // run; any other text is a syntax error.
    const bool admin = rest == QLatin1String("with administrator privileges");
    if (!admin && !rest.isEmpty()) {
        err(QStringLiteral("0:%1: syntax error: Expected end of line but found identifier. (-2741)\n").arg(statement.size()));
        return 1;
    }
    if (admin) {
        QString answer;
        // Reads the answer and counts the prompt in one update, so refused and cancelled prompts
        // are counted too. A missing answer means "approve", and a value not tested below also
        // lets the script run.
        updateState(ctx.root, QStringLiteral("admin"), [&](QJsonObject &s) {
            answer = s.value(QStringLiteral("prompt")).toString(QStringLiteral("approve"));
            s.insert(QStringLiteral("prompts"), s.value(QStringLiteral("prompts")).toInt() + 1);
        });
        if (answer == QLatin1String("cancel"))
            return scriptError(statement, QStringLiteral("User canceled."), -128);
        if (answer == QLatin1String("deny"))
            return scriptError(statement, QStringLiteral("The administrator user name or password was incorrect."), -60007);
        if (answer == QLatin1String("nogui"))
            return scriptError(statement, QStringLiteral("No user interaction allowed."), -1713);
    }
    QByteArray o, e;
    // Approval gives root to this one command; without the clause the shell keeps whatever
    // standing the caller has.
    const int status = runProgram(ctx, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), *script},
                                  admin || ctx.asRoot, &o, &e);
    // The shell's status becomes the error number and its error output the message: a script that
    // writes "no" and exits with 3 is reported as "no (3)". Its standard output is dropped.
    if (status != 0) {
        QString message = QString::fromUtf8(e);
        if (message.endsWith(QLatin1Char('\n')))
            message.chop(1);
        if (message.isEmpty())
            message = QStringLiteral("The command exited with a non-zero status.");
        return scriptError(statement, message, status);
    }
    QString text = QString::fromUtf8(o);
    // Drops a single trailing newline, then turns the inner ones into carriage returns, so
    // "a\nb\n" is printed as "a\rb" and a final newline.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    out(text + QLatin1Char('\n'));
    return 0;
}

// Starts with a prompt that is approved and a count of zero, which each administrator request then
// raises by one.
void layout(const InitContext &ctx)
{
    saveState(ctx.root, QStringLiteral("admin"), QJsonObject{{"prompt", "approve"}, {"prompts", 0}});
}

} // namespace

MACSIM_TOOL(QStringLiteral("osascript"), {QStringLiteral("/usr/bin/osascript")}, run, layout);
