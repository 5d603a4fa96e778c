#pragma once

#include <QString>
#include <QVariantMap>

// Application bundles: folders named <name>.app whose executable lies in
// Contents/MacOS/ and whose information dictionary is Contents/Info.plist.
namespace AppBundle {

// The bundle an executable belongs to ("/Applications/Foo.app" for
// "/Applications/Foo.app/Contents/MacOS/Foo"); empty when it lies in none.
QString bundleOf(const QString &executable);

// A bundle's Contents/Info.plist as a dictionary; empty when it has none.
QVariantMap infoOf(const QString &bundle);

// The program a bundle starts: Contents/MacOS/ and its CFBundleExecutable, or
// the bundle's own name when it declares none.
QString executableOf(const QString &bundle);

// The bundle's icon file: CFBundleIconFile in Contents/Resources/, ".icns"
// added when the name has no extension; empty when it names none or the file
// is missing.
QString iconOf(const QString &bundle);

// The running program's bundle, or the folder of its executable when it runs
// outside a bundle (a build folder).
QString path();

// The running program's information dictionary. Outside a bundle it is the
// build's own: its identifier and version.
QVariantMap info();

// Replaces the running program's bundle path for the rest of the process (tests).
void setPath(const QString &bundle);

} // namespace AppBundle
