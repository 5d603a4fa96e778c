#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A DNS provider the user can test and switch to. The provider without servers
// stands for what the router hands out.
struct DNSProvider
{
    QString id;
    QString name;
    QStringList servers; // primary first
    QString note;

    friend bool operator==(const DNSProvider &, const DNSProvider &) = default;
};

size_t qHash(const DNSProvider &provider, size_t seed = 0) noexcept;
