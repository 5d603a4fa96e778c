/*
 * Converts pages to and from their names through the enum's meta-object, so a case added to Kind
 * gets its name without a table here, and hashes a page in step with its equality.
 */
#include "Page.h"

#include <QMetaEnum>

Page::Page(Kind kind, const QString &category)
    : m_kind(kind)
    , m_category(kind == tweaks ? category : QString())
{
}

QString Page::name() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(m_kind));
}

std::optional<Page> Page::fromName(const QString &name, const QString &category)
{
    const QMetaEnum kinds = QMetaEnum::fromType<Kind>();
    for (int i = 0; i < kinds.keyCount(); ++i)
        if (name == QLatin1String(kinds.key(i)))
            return Page(Kind(kinds.value(i)), category);
    return std::nullopt;
}

Page Page::start(const QString &setting)
{
    if (setting == QLatin1String("settings"))
        return Page(settings);
    if (setting == QLatin1String("history"))
        return Page(history);
    if (setting == QLatin1String("health"))
        return Page(health);
    return Page(monitor);
}

size_t qHash(const Page &page, size_t seed) noexcept
{
    // Equal pages must hash alike, and operator== looks at the category for tweaks alone.
    if (page.kind() == Page::tweaks)
        return qHashMulti(seed, int(page.kind()), page.category());
    return qHashMulti(seed, int(page.kind()));
}
