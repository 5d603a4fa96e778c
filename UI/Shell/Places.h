#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The folders the window opens: the data folder, shown in the file manager, and
// the user's Documents folder, where the profile panels start.
class Places : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl documentsFolder READ documentsFolder CONSTANT)
    QML_ELEMENT
    QML_SINGLETON

public:
    // Shows the data folder in the file manager; the answer is not reported.
    Q_INVOKABLE void openDataFolder() const;

    static QUrl documentsFolder();

    static Places *create(QQmlEngine *, QJSEngine *);

private:
    Places() = default;
};
