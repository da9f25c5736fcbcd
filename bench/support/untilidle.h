// The end of a step a user waits for: the application idle, with nothing posted left to
// deliver (layouts, paints, deferred deletions) and what was painted handed to the window
// system.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

namespace benchsupport {

// Delivers what is queued until a pass delivers nothing: each event delivered may queue
// more (a layout queues a paint). On a real display the window system is synchronised
// before each of two rounds: the second synchronisation waits until the first round's
// paints have reached it and brings in its answers (exposures), which the second round
// delivers.
inline void untilIdle()
{
    class DeliveryCount : public QObject
    {
    public:
        int delivered = 0;

    protected:
        bool eventFilter(QObject*, QEvent*) override
        {
            ++delivered;
            return false;
        }
    };
    DeliveryCount count;
    QCoreApplication::instance()->installEventFilter(&count);
    constexpr int kMostPasses = 10000; // a step that keeps posting is never idle
    for (int round = 0; round < 2; ++round) {
        QGuiApplication::sync();
        for (int pass = 0; pass < kMostPasses; ++pass) {
            count.delivered = 0;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (count.delivered == 0)
                break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&count);
}

} // namespace benchsupport
