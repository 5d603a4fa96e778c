#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// One CrossOver or Whisky bottle: its settings worth showing, in the order found,
// and the Windows programs installed in it, sorted. Its id is its identity.
struct WineBottle
{
    using Setting = std::pair<QString, QString>;

    QString id;   // "cx-" or "wk-" and the bottle folder's name
    QString name;
    QString app;  // "CrossOver" or "Whisky"
    QString path; // the bottle's folder on this machine
    QList<Setting> settings;
    QStringList programs;

    friend bool operator==(const WineBottle &, const WineBottle &) = default;
};
