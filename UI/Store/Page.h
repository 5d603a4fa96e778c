#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Where the main window is: one of the twelve pages, or the Tweaks page of one
// category ("All" lists every tweak).
class Page
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    QML_VALUE_TYPE(page)

public:
    // In their declared order; the position is part of the hash.
    enum Kind {
        monitor,
        health,
        network,
        boost,
        cleaner,
        startup,
        reports,
        windowsGames,
        uninstaller,
        crashes,
        settings,
        tweaks,
        history,
    };
    Q_ENUM(Kind)

    Page() = default;
    // A category is kept only for the Tweaks page.
    Page(Kind kind, const QString &category = QString());
    static Page tweaksPage(const QString &category) { return Page(tweaks, category); }

    Kind kind() const { return m_kind; }
    QString category() const { return m_category; }
    // The case's own name: "monitor", "windowsGames", "tweaks", ...
    QString name() const;

    // The page named by a case name (a category goes with "tweaks"); nothing for other texts.
    static std::optional<Page> fromName(const QString &name, const QString &category = QString());
    // The first page for the "startPage" setting: exact texts only, else the System Monitor.
    static Page start(const QString &setting);

    friend bool operator==(const Page &a, const Page &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != tweaks || a.m_category == b.m_category);
    }

private:
    Kind m_kind = monitor;
    QString m_category;
};

size_t qHash(const Page &page, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(Page)
