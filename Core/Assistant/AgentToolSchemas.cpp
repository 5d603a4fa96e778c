/*
 * Builds the function-calling schemas as JSON objects: three small helpers make string, enumerated
 * and whole-function entries, and the schema list is put together from them once, on first use.
 * The suggestible actions are a separate list that also feeds the choices of one schema, so the
 * model is offered the ids that AgentTools::run looks up. Tool and parameter names here are
 * matched as plain text by the handlers in AgentTools, so a name changed on one side must be
 * changed on the other.
 */
#include "Assistant/AgentToolSchemas.h"

#include "Assistant/AgentPrompt.h"

#include <QJsonObject>

namespace {

// With no description the key is left out altogether rather than sent as an empty string; the
// parameters of remember and forget rely on this.
QJsonObject text(const QString &description = {})
{
    QJsonObject p{{QStringLiteral("type"), QStringLiteral("string")}};
    if (!description.isEmpty())
        p.insert(QStringLiteral("description"), description);
    return p;
}

// The enum tells the model which values are expected but does not bind its reply, so
// AgentTools::run still looks up the action id and the page name it receives.
QJsonObject choice(const QStringList &values)
{
    return {{QStringLiteral("type"), QStringLiteral("string")},
            {QStringLiteral("enum"), QJsonArray::fromStringList(values)}};
}

// A tool without parameters still gets a complete object schema: "properties" becomes {} and
// "required" becomes [], as for list_applied_tweaks. Names in `required` must also be keys of
// `properties`; nothing here checks that.
QJsonObject tool(const QString &name, const QString &description, const QJsonObject &properties = {},
                 const QStringList &required = {})
{
    return {{QStringLiteral("type"), QStringLiteral("function")},
            {QStringLiteral("function"),
             QJsonObject{{QStringLiteral("name"), name},
                         {QStringLiteral("description"), description},
                         {QStringLiteral("parameters"),
                          QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                      {QStringLiteral("properties"), properties},
                                      {QStringLiteral("required"), QJsonArray::fromStringList(required)}}}}}};
}

// Taken from actions() so that the enum of suggest_action cannot drift from the list run()
// searches. The description text of suggest_action names the same ids by hand, so a new action has
// to be added there too.
QStringList actionIds()
{
    QStringList ids;
    for (const AgentToolSchemas::Action &a : AgentToolSchemas::actions())
        ids.append(a.id);
    return ids;
}

} // namespace

// The id is what the model sends back; the label becomes the button text and is repeated in the
// tool's answer. As a function-local static, the list is built on the first call, so schemas() can
// use it while building its own, whatever the order in which source files are initialised.
const QList<AgentToolSchemas::Action> &AgentToolSchemas::actions()
{
    static const QList<Action> list{
        {QStringLiteral("check_health"), QStringLiteral("Run the Mac health check")},
        {QStringLiteral("apply_recommended"), QStringLiteral("Open Apply recommended")},
    };
    return list;
}

// Built once and returned by reference, so the page names and action ids are those of the first
// call. Limits quoted in the descriptions are plain text: the 30 days of get_crash_report, for
// instance, must be kept in step with the cutoff in AgentTools::crashReport.
const QJsonArray &AgentToolSchemas::schemas()
{
    static const QJsonArray list{
        tool(QStringLiteral("search_tweaks"),
             QStringLiteral("Search Zorvek's Mac tweak catalog by keywords (e.g. 'mouse acceleration', 'hot corners', "
                            "'power'). Returns matching tweaks with id, risk, whether applied and whether they fit this "
                            "Mac."),
             {{QStringLiteral("query"), text(QStringLiteral("keywords"))},
              {QStringLiteral("only_not_applied"),
               QJsonObject{{QStringLiteral("type"), QStringLiteral("boolean")},
                           {QStringLiteral("description"), QStringLiteral("true to hide tweaks already applied")}}}},
             {QStringLiteral("query")}),
        tool(QStringLiteral("get_mac_info"),
             QStringLiteral("Hardware, macOS and live load of this Mac (CPU/GPU/memory use, thermal state, ping).")),
        tool(QStringLiteral("read_mac_data"),
             QStringLiteral("Read more about this Mac, one topic at a time: health (Mac health check results), changes "
                            "(what Zorvek changed, newest first), processes (busiest processes right now)."),
             {{QStringLiteral("topic"),
               choice({QStringLiteral("health"), QStringLiteral("changes"), QStringLiteral("processes")})}},
             {QStringLiteral("topic")}),
        tool(QStringLiteral("get_crash_report"),
             QStringLiteral("Crash, hang and kernel panic reports macOS saved in the last 30 days, grouped by app.")),
        tool(QStringLiteral("list_applied_tweaks"), QStringLiteral("The tweaks currently applied on this Mac.")),
        tool(QStringLiteral("suggest_tweaks"),
             QStringLiteral("Show the user Apply buttons for these tweak ids (from search_tweaks). Does not apply "
                            "anything."),
             {{QStringLiteral("tweak_ids"),
               QJsonObject{{QStringLiteral("type"), QStringLiteral("array")},
                           {QStringLiteral("items"), QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}}}}},
              {QStringLiteral("reason"), text(QStringLiteral("one short sentence why these fit"))}},
             {QStringLiteral("tweak_ids")}),
        tool(QStringLiteral("suggest_action"),
             QStringLiteral("Show the user a 'Do it' button for something Zorvek can do now. Nothing runs until they "
                            "press it. Actions: check_health (runs the Mac health check), apply_recommended (opens the "
                            "tweak list filtered to recommended ones)."),
             {{QStringLiteral("action"), choice(actionIds())},
              {QStringLiteral("reason"), text(QStringLiteral("one short sentence why"))}},
             {QStringLiteral("action")}),
        tool(QStringLiteral("open_page"), QStringLiteral("Offer the user a button that opens a Zorvek page."),
             {{QStringLiteral("page"), choice(AgentPrompt::pages())},
              {QStringLiteral("label"), text(QStringLiteral("button text, e.g. 'Open Power tweaks'"))}},
             {QStringLiteral("page")}),
        tool(QStringLiteral("remember"),
             QStringLiteral("Save one short lasting fact about the user or this Mac for future chats (e.g. 'plays CS2 "
                            "through CrossOver'). Not for passwords, keys or personal details."),
             {{QStringLiteral("fact"), text()}}, {QStringLiteral("fact")}),
        tool(QStringLiteral("forget"),
             QStringLiteral("Remove remembered facts that contain these words (when the user says one is wrong or "
                            "outdated)."),
             {{QStringLiteral("words"), text()}}, {QStringLiteral("words")}),
    };
    return list;
}
