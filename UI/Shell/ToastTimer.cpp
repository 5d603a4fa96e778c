/*
 * Takes the store's toast away after its own number of seconds. Every change of toast or store
 * drops the running wait and starts a new one.
 */
#include "ToastTimer.h"

#include "AppModel.h"

#include <QTimer>

ToastTimer::ToastTimer(QObject *parent)
    : StoreWatcher(parent)
    , m_after([](int ms, QObject *context, std::function<void()> task) {
        QTimer::singleShot(ms, context, std::move(task));
    })
{
    connect(this, &StoreWatcher::modelChanged, this, &ToastTimer::restart);
}

void ToastTimer::watch(AppModel *model)
{
    connect(model, &AppModel::toastChanged, this, &ToastTimer::restart);
}

int ToastTimer::duration(const Toast &toast)
{
    return toast.seconds() * 1000;
}

void ToastTimer::restart()
{
    if (m_wait) {
        // The wait is the timer's context object, so its deletion cancels the timer. Deletion is
        // deferred, and expire() checks the id in case the old task still runs.
        m_wait->deleteLater();
        m_wait = nullptr;
    }
    if (!model() || !model()->toast())
        return;
    const Toast &toast = *model()->toast();
    m_wait = new QObject(this);
    const QUuid id = toast.id;
    m_after(duration(toast), m_wait, [this, id] { expire(id); });
}

void ToastTimer::expire(const QUuid &id)
{
    if (!model() || !model()->toast() || model()->toast()->id != id)
        return;
    // Sent while the toast is still in the store, so listeners can read it before it is cleared.
    emit expiring();
    model()->setToast(std::nullopt);
}
