/*
 * Locates the tweak catalog and turns it into definitions: load() reads the file under a size
 * limit and hands the bytes to decode(), which parses JSON5 and builds the tweaks one by one.
 * Read, syntax and shape failures are each raised as CatalogError.
 */
#include "Tweaks/Catalog.h"

#include "Platform/RegularFile.h"
#include "System/Res.h"
#include "Tweaks/CatalogError.h"
#include "Tweaks/Json5.h"

#include <QJsonArray>

namespace Catalog {

namespace {

// The shipped catalog is a few hundred kilobytes.
constexpr qsizetype kFileLimit = 16 << 20;

} // namespace

QString path()
{
    if (qEnvironmentVariableIsSet("ZORVEK_CATALOG"))
        return qEnvironmentVariable("ZORVEK_CATALOG");
    return Res::root() + QStringLiteral("/tweaks.json");
}

QList<TweakDefinition> load(const QString &file)
{
    const RegularFile::Contents contents = RegularFile::read(file, kFileLimit);
    if (!contents)
        throw CatalogError(QStringLiteral("The file %1 could not be read: %2").arg(file, contents.reason()));
    return decode(contents.bytes);
}

QList<TweakDefinition> decode(const QByteArray &document)
{
    Json5::Error error;
    const auto root = Json5::parse(document, &error);
    if (!root)
        throw CatalogError(error.text());
    // Valid JSON5 can still be an object or a single value, so the shape is checked before
    // toArray().
    if (!root->isArray())
        throw CatalogError(QStringLiteral("The catalog must be a list of tweaks"));
    const QJsonArray list = root->toArray();
    QList<TweakDefinition> tweaks;
    tweaks.reserve(list.size());
    // An exception from one entry discards the local list, so the caller gets every tweak in file
    // order or none.
    for (qsizetype i = 0; i < list.size(); ++i)
        tweaks << TweakDefinition::fromJson(list[i], i);
    return tweaks;
}

} // namespace Catalog
