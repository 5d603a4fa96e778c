#pragma once

#include <QString>
#include <QUrl>

// The addresses of the maker's services, kept as settings of "dev.zorvek.mac".
namespace AddressSetting {

// The stored text under `key`, or `absent` when there is none; invalid when it is
// not an http(s) address with a host, or carries a query or fragment.
QUrl read(const QString &key, const QString &absent);

} // namespace AddressSetting
