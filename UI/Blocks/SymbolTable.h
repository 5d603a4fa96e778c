#pragma once

#include <QString>
#include <QStringList>

// The platform's system-symbol names the views use, each drawn with one icon of
// the shipped SVG set (Resources/Icons, compiled into the program).
namespace SymbolTable {

// The icon's resource path for a symbol name; empty when the name has no icon.
QString file(const QString &symbol);

QStringList symbols();

} // namespace SymbolTable
