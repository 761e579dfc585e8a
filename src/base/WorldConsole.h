// WorldConsole — what a world's console and log share with the threads that
// work for the world: the console's subscribers, the log threshold and the
// errors logged off the world's thread, each behind its own lock.  The world
// makes it with itself; work that may outlast the world holds it shared.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Console.h"
#include "base/LogLevel.h"
#include "base/World.h"

namespace base {

struct WorldConsole : std::enable_shared_from_this<WorldConsole> {
    // The console this thread writes to: that of the world it runs, else the
    // one a ConsoleScope lent it; null when neither.
    static WorldConsole* ofThisThread() noexcept {
        const World* world = World::currentOrNull();
        return world ? &world->console() : lent;
    }
    // The same, shared, for work this thread hands on to a worker.
    static std::shared_ptr<WorldConsole> sharedOfThisThread() {
        WorldConsole* console = ofThisThread();
        return console ? console->shared_from_this() : nullptr;
    }

    // Calls every listener with the message, on the calling thread.
    void write(Severity severity, std::string_view text);
    // Drops the listeners: the world has ended.
    void close();

    std::recursive_mutex mutex;  // a listener may subscribe or unsubscribe others
    std::map<std::size_t, Console::Listener> listeners;

    std::atomic<KSFramework::LogLevel> logLevel{KSFramework::LogLevel::Info};

    // Waiting for the world's thread to raise LogErrorEvent, oldest first.
    std::mutex pendingMutex;
    std::vector<std::string> pendingErrors;

private:
    friend class ConsoleScope;
    static inline thread_local WorldConsole* lent = nullptr;
};

}  // namespace base
