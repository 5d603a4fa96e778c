#pragma once

#include <QString>
#include <QUrl>

// Where the views the scenes host are found.
namespace AppViews {

// A view of the "Zorvek" module by its type name ("RootView"), in whichever of
// the module's folders it lies; an empty address while the module has none.
QUrl module(const QString &name);

// One of the program's own views ("ThemedRoot").
QUrl own(const QString &name);

// The module's view when it has one, else the program's own stand-in.
QUrl moduleOr(const QString &name, const QString &standIn);

// Text is drawn with greyscale anti-aliasing, as macOS draws it, never with
// sub-pixel colour fringes. Call before the application object exists.
void drawTextInGreyscale();

} // namespace AppViews
