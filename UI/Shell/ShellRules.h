#pragma once

#include "AppModel.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>


class QQmlEngine;
class QJSEngine;

// The window's decisions as the views ask for them: page identities, the alert's
// message, the history cards' colours and tags, the sidebar's figures, the tweak
// cards' tags and the opening of the data folder. Tints are the names of Theme's
// colours ("accent", "medium", "high", "info"; empty for none).
class ShellRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The page router's identity of a Page.
    Q_INVOKABLE QString pageIdentity(const QVariant &page) const;
    // The same for a page named by its case ("windowsGames"; "tweaks" with a
    // category); empty for a name that is none.
    Q_INVOKABLE QString pageIdentityOf(const QString &name, const QString &category = QString()) const;

    // The confirmation alert's message for a TweakItem.
    Q_INVOKABLE QString alertMessage(const QVariant &item) const;

    Q_INVOKABLE QString historyTint(const QString &kind, bool failed) const;
    Q_INVOKABLE QString historyTag(const QString &kind, bool failed) const;
    Q_INVOKABLE int historyTagKind(const QString &kind, bool failed) const;
    Q_INVOKABLE QString historyTime(const QDateTime &time) const;

    Q_INVOKABLE QString appliedLine(int applied, int total) const;
    Q_INVOKABLE double appliedShare(int applied, int total) const;

    // A TweakItem's tags as {text, kind, tint} maps, left to right.
    Q_INVOKABLE QVariantList tweakTags(const QVariant &item) const;
    Q_INVOKABLE bool unfitOff(const QVariant &item) const;
    // A label run on by outside text, as rich text with the text escaped.
    Q_INVOKABLE QString runOn(const QString &label, const QColor &labelColor, const QString &text) const;
    Q_INVOKABLE QString driftLine(int count) const;
    // The names of the store's drifted tweaks, in its order, joined by ", ".
    Q_INVOKABLE QString driftedNames(AppModel *model) const;
    Q_INVOKABLE QString listIdentity(const QString &riskFilter, bool onlyApplied, bool onlyRecommended) const;

    // Shows the data folder in the file manager; the answer is not reported.
    Q_INVOKABLE void openDataFolder() const;
    // Where the profile panels start: the user's Documents folder.
    Q_INVOKABLE QUrl documentsFolder() const;

    static ShellRules *create(QQmlEngine *, QJSEngine *);

private:
    ShellRules() = default;
};
