// A start-up measurement's end point: with the environment variable VELMORA_QUIT_WHEN_SHOWN
// set, a program quits its event loop as soon as its first window is on screen, after
// printing "shown" on the standard output. Without the variable nothing happens.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <cstdio>

#include "onceexposed.h"

namespace ruxeditor {

inline constexpr char kQuitWhenShownVariable[] = "VELMORA_QUIT_WHEN_SHOWN";

// Prints "shown" and has the event loop quit once it runs and waits for more: the window may
// be exposed before, while events are processed outside the loop (a file of the command line
// being opened), where a quit would go unheard.
inline void announceShownAndQuit()
{
    std::puts("shown");
    std::fflush(stdout);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    auto* watch = new QObject(dispatcher);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, watch, [watch] {
        if (QThread::currentThread()->loopLevel() > 0) {
            watch->deleteLater();
            QCoreApplication::quit();
        }
    });
}

// Call after `window.show()`, before the event loop runs.
inline void quitWhenShownOnRequest(QWidget& window)
{
    if (!qEnvironmentVariableIsEmpty(kQuitWhenShownVariable))
        onceExposed(window, announceShownAndQuit);
}

} // namespace ruxeditor
