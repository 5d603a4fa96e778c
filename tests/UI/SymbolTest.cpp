/*
 * Checks symbol names against icon files from three sides: the name table itself, the QML sources
 * that use such names, and a live icon item. The table and source tests work on strings, paths and
 * SVG data alone, while the last one starts a GUI application before its scene. An empty path from
 * the lookup is the sign of an unmapped name throughout.
 */
#include "QmlScene.h"
#include "SymbolTable.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

TEST(Symbols, EveryMappedNameHasADrawableIcon)
{
    const QStringList names = SymbolTable::symbols();
    // A floor on the count, because the loop below would pass without checking anything on an
    // empty list.
    EXPECT_GT(names.size(), 50);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString file = SymbolTable::file(name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QSvgRenderer(f.readAll()).isValid());
    }
    EXPECT_TRUE(SymbolTable::file(QStringLiteral("no.such.symbol")).isEmpty());
}

// Two names never draw the same picture, and a filled symbol draws a filled icon.
TEST(Symbols, EachNameHasAnIconOfItsOwnShapeAndFill)
{
    QHash<QString, QString> owner;
    for (const QString &name : SymbolTable::symbols()) {
        const QString file = SymbolTable::file(name);
        // The map runs from icon file to the first name that used it, so a clash reports both
        // names.
        EXPECT_FALSE(owner.contains(file)) << name.toStdString() << " draws the icon of "
                                           << owner.value(file).toStdString();
        owner.insert(file, name);
        // Comparing the two booleans checks both directions: a filled name with an outline icon
        // fails, and so does a plain name with a filled one.
        const bool filled = name.contains(QLatin1String(".fill"));
        EXPECT_EQ(file.contains(QLatin1String("/filled/")), filled) << name.toStdString();
    }
}

// A symbol named in a view without an icon would draw the placeholder box.
TEST(Symbols, ViewsNameOnlyMappedSymbols)
{
    // Takes a string literal right after the colon, so `icon: "gearshape"` gives "gearshape" as
    // capture 2; capture 1 is the property.
    const QRegularExpression literal(QStringLiteral(R"re(\b(icon|symbol)\s*:\s*"([^"]+)")re"));
    QStringList missing;
    QDirIterator it(QStringLiteral(ZORVEK_SOURCE_DIR "/UI"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/Gallery/")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(2);
            if (SymbolTable::file(name).isEmpty())
                missing << path.section(QLatin1Char('/'), -2) + QStringLiteral(": ") + name;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(Symbols, IconReportsWhetherItIsMapped)
{
    // Declared before the scene so that it is destroyed after it.
    GuiApp app;
    QmlScene scene(R"(
        Row {
            SymbolIcon { objectName: "known"; symbol: "gearshape" }
            SymbolIcon { objectName: "unknown"; symbol: "gear.badge.unknown" }
        })");
    ASSERT_TRUE(scene.error().isEmpty()) << scene.error().toStdString();
    EXPECT_TRUE(scene.get("known", "mapped").toBool());
    EXPECT_FALSE(scene.get("unknown", "mapped").toBool());
    EXPECT_DOUBLE_EQ(scene.get("known", "width").toReal(), 13 * 1.25);
}
