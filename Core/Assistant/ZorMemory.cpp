/*
 * Gives the assistant a small memory that is read, changed and rewritten on each call. remember()
 * and forget() load the list through facts(), edit it and hand it to save(), then answer with a
 * sentence for the model. length() and left() work in graphemes, so a limit never splits an
 * accented letter or emoji.
 */
#include "Assistant/ZorMemory.h"

#include "Platform/RegularFile.h"
#include "System/AtomicFile.h"
#include "System/Paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBoundaryFinder>

namespace {

const QString kNotWritten = QStringLiteral("the memory file could not be written.");

} // namespace

namespace ZorMemory {

QString file()
{
    return Paths::file(QStringLiteral("zor-memory.json"));
}

QStringList facts()
{
    const RegularFile::Contents contents = RegularFile::read(file(), Paths::kStoreLimit);
    if (!contents)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(contents.bytes);
    if (!doc.isArray())
        return {};
    QStringList out;
    for (const QJsonValue &v : doc.array()) {
        // One element that is not a string rejects the whole array, not just that element.
        if (!v.isString())
            return {};
        out.append(v.toString());
    }
    return out;
}

bool save(const QStringList &facts)
{
    const QByteArray bytes = QJsonDocument(QJsonArray::fromStringList(facts)).toJson(QJsonDocument::Compact);
    return AtomicFile::write(file(), bytes);
}

QString remember(const QString &fact)
{
    const QString trimmed = fact.trimmed();
    if (length(trimmed) < kMinLength)
        return QStringLiteral("Nothing to save.");

    // Cut before the key is built, because stored facts are cut too: a 200-character fact told
    // twice would otherwise never match its 160-character copy.
    const QString entry = left(trimmed, kMaxLength);
    const QString key = entry.toLower();
    QStringList list = facts();
    // Removing the old copy and appending moves a repeated fact to the end, so it outlives older
    // ones when the list is trimmed from the front.
    list.removeIf([&](const QString &f) { return f.toLower() == key; });
    list.append(entry);
    if (list.size() > kMaxFacts)
        list.remove(0, list.size() - kMaxFacts);
    // The model must not tell the user it remembers what was never stored.
    if (!save(list))
        return QStringLiteral("Not saved: ") + kNotWritten;
    return QStringLiteral("Saved: ") + trimmed;
}

QString forget(const QString &words)
{
    const QStringList pieces = words.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // std::all_of is true for an empty list, so without this return blank input would erase every
    // fact.
    if (pieces.isEmpty())
        return QStringLiteral("Nothing matched.");

    const QStringList before = facts();
    QStringList kept;
    for (const QString &f : before) {
        const QString lower = f.toLower();
        // Words match as substrings in any order: "tea" also hits a fact with "team".
        const bool all = std::all_of(pieces.begin(), pieces.end(), [&](const QString &p) { return lower.contains(p); });
        if (!all)
            kept.append(f);
    }
    const bool written = save(kept);
    const qsizetype removed = before.size() - kept.size();
    if (removed == 0)
        return QStringLiteral("Nothing matched.");
    if (!written)
        return QStringLiteral("Nothing removed: ") + kNotWritten;
    return QStringLiteral("Removed %1 fact(s).").arg(removed);
}

int length(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString left(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text has fewer than `count` graphemes, so it is returned whole.
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace ZorMemory
