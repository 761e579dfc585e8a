// QuitOnSignal — a signal raises a flag; the next frame asks the engine to quit.
#include "QuitOnSignal.h"

#include <atomic>
#include <csignal>
#include <mutex>

#include "platform/engine/Engine.h"

namespace kshost {
namespace {

// Signals reach the process, not a client: every running client sees them.
std::atomic<bool> stopAsked{false};

struct Handlers {
    std::mutex mutex;
    int users = 0;
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
};

Handlers& handlers() {
    static Handlers all;
    return all;
}

extern "C" void onStopSignal(int) { stopAsked = true; }

}  // namespace

QuitOnSignal::QuitOnSignal() {
    Handlers& all = handlers();
    std::lock_guard lock(all.mutex);
    if (all.users++ > 0) return;
    stopAsked = false;
    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &all.previousInt);
    sigaction(SIGTERM, &action, &all.previousTerm);
}

QuitOnSignal::~QuitOnSignal() {
    Handlers& all = handlers();
    std::lock_guard lock(all.mutex);
    if (--all.users > 0) return;
    sigaction(SIGINT, &all.previousInt, nullptr);
    sigaction(SIGTERM, &all.previousTerm, nullptr);
}

void QuitOnSignal::update() {
    if (stopAsked) engine().requestQuit();
}

}  // namespace kshost
