#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>

#include <memory>

class QQuickItem;
class ZorvekApp;

// Runs the real application in this process and drives its window the way a user
// would: waits out the splash, opens every page the sidebar lists, opens and closes
// the Ask panel, and ends on the System Monitor. Reports on standard output
// ("visited <pages>", "closed") and takes orders on standard input ("close" closes
// the window, leaving the menu-bar item; "quit"). The end of the input quits too.
class WindowDriver : public QObject
{
    Q_OBJECT

public:
    static int run(int &argc, char **argv);

private:
    explicit WindowDriver(ZorvekApp &app);

    void start();
    void next();
    void command();
    QList<QQuickItem *> entries() const;
    void say(const QByteArray &line);

    ZorvekApp &m_app;
    QStringList m_pending;
    QStringList m_visited;
    std::unique_ptr<QSocketNotifier> m_input;
    QByteArray m_buffer;
};
