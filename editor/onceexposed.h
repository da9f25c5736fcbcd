// Something to do once a window is on screen: at once when it is exposed already, otherwise
// when the event loop delivers its exposure. Nothing waits for it.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace ruxeditor {

// Calls `then` once the shown `window` is exposed; never when the window goes first or was
// not shown (it has no native window then).
inline void onceExposed(QWidget& window, std::function<void()> then)
{
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    if (handle->isExposed()) {
        then();
        return;
    }
    class ExposeWatch : public QObject
    {
    public:
        ExposeWatch(QWindow& watched, std::function<void()> then)
            : QObject(&watched)
            , m_then(std::move(then))
        {
            watched.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                deleteLater();
                m_then();
            }
            return false;
        }

    private:
        std::function<void()> m_then;
    };
    new ExposeWatch(*handle, std::move(then));
}

} // namespace ruxeditor
