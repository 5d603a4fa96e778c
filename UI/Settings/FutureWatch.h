#pragma once

#include "System/AIError.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <exception>
#include <utility>

namespace FutureWatch {

// Runs `done` with the future on `context`'s thread once it has finished or was
// cancelled; nothing runs once `context` is gone.
template<typename T, typename F>
void whenFinished(QFuture<T> future, QObject *context, F &&done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::forward<F>(done)]() mutable {
                         watcher->deleteLater();
                         done(watcher->future());
                     });
    watcher->setFuture(std::move(future));
}

// The user-facing text of a failure: AIError's message, or the platform's text.
inline QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AIError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Something went wrong.");
    }
}

} // namespace FutureWatch
