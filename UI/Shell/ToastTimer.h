#pragma once

#include "StoreWatcher.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>


class Toast;

// Takes the store's toast away after its time: 4 s, or 8 s for an error. Each
// toast gets its own wait, tied to its identity; a newer toast, or none, cancels
// the wait, so an older toast's timer never removes a newer one.
class ToastTimer : public StoreWatcher
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Runs `task` on this thread after `ms`, unless `context` is deleted first.
    using After = std::function<void(int ms, QObject *context, std::function<void()> task)>;

    explicit ToastTimer(QObject *parent = nullptr);

    // How the wait is made (tests run the waits by hand).
    void setAfter(After after) { m_after = std::move(after); }

    // How long a toast stays, in milliseconds.
    static int duration(const Toast &toast);

    // The timer is about to take its toast away, so the banner leaves with its
    // transition; a close or a replacement takes it away at once.
    Q_SIGNAL void expiring();

protected:
    void watch(AppModel *model) override;

private:
    void restart();
    void expire(const QUuid &id);

    After m_after;
    QObject *m_wait = nullptr; // context of the running wait; deleting it cancels the wait
};
