#include "ToastTimer.h"

#include "AppModel.h"

#include <QTimer>

ToastTimer::ToastTimer(QObject *parent)
    : QObject(parent)
    , m_after([](int ms, QObject *context, std::function<void()> task) {
        QTimer::singleShot(ms, context, std::move(task));
    })
{
}

void ToastTimer::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::toastChanged, this, &ToastTimer::restart);
    restart();
    emit modelChanged();
}

int ToastTimer::duration(const Toast &toast)
{
    return toast.seconds() * 1000;
}

void ToastTimer::restart()
{
    if (m_wait) {
        m_wait->deleteLater();
        m_wait = nullptr;
    }
    if (!m_model || !m_model->toast())
        return;
    const Toast &toast = *m_model->toast();
    m_wait = new QObject(this);
    const QUuid id = toast.id;
    m_after(duration(toast), m_wait, [this, id] { expire(id); });
}

void ToastTimer::expire(const QUuid &id)
{
    if (!m_model || !m_model->toast() || m_model->toast()->id != id)
        return;
    emit expiring();
    m_model->setToast(std::nullopt);
}
