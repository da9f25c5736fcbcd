// A start-up measurement's end point: with the environment variable VELMORA_QUIT_WHEN_SHOWN
// set, a program quits its event loop as soon as its first window is on screen and the loop
// waits for the user, after printing "shown" on the standard output. Without the variable
// nothing happens.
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

// Once the event loop runs and waits for more, prints "shown" and has the loop quit: the
// window is there for the user then, painted and with what held it up before the loop
// (a splash screen closing, a file of the command line opened) done. A quit before the loop
// runs would go unheard.
inline void announceShownAndQuit()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    auto* watch = new QObject(dispatcher);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, watch, [watch] {
        if (QThread::currentThread()->loopLevel() > 0) {
            watch->deleteLater();
            std::puts("shown");
            std::fflush(stdout);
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
