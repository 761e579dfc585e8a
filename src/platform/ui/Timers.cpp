// Timers — a list in order of addition; a removed timer is skipped at once.
#include "platform/ui/Timers.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/World.h"
#include "platform/lua/ScriptCallback.h"

namespace ui {
namespace {

// Keeps all timers in one list and calls those whose elapsed time has reached their interval.
// Removal only sets a mark, so positions stay valid while an update walks the list; the marked
// entries are erased at the end of that update. Lookups and the count therefore skip marked
// timers.
struct Timer {
    std::uint64_t id;
    double interval;
    int repeat;  // calls left; 0: unlimited
    double elapsed = 0;
    Timers::Callback callback;
    bool removed = false;
};

struct Scheduled {
    static constexpr bool perGeneration = true;

    std::vector<Timer> list;
};

// Ids count on across generations: a script's stale id removes nothing new.
struct TimerIds {
    std::uint64_t next = 1;
};

std::vector<Timer>& timers() { return base::World::current().get<Scheduled>().list; }

// The timers when there are any: removing never makes them, and a timer's
// owner may go after its world.
std::vector<Timer>* timersIfAny() noexcept {
    base::World* world = base::World::currentOrNull();
    Scheduled* scheduled = world ? world->find<Scheduled>() : nullptr;
    return scheduled ? &scheduled->list : nullptr;
}

}  // namespace

std::uint64_t Timers::add(double interval, int repeat, Callback callback) {
    if (!std::isfinite(interval) || interval < 0) throw std::invalid_argument("a timer's interval must be >= 0 seconds");
    if (!callback) throw std::invalid_argument("a timer needs a callback");
    const std::uint64_t id = base::World::current().get<TimerIds>().next++;
    timers().push_back(Timer{id, interval, repeat < 0 ? 0 : repeat, 0, std::move(callback)});
    return id;
}

void Timers::remove(std::uint64_t id) noexcept {
    if (std::vector<Timer>* list = timersIfAny())
        for (Timer& timer : *list)
            if (timer.id == id) timer.removed = true;
}

bool Timers::exists(std::uint64_t id) {
    for (const Timer& timer : timers())
        if (timer.id == id && !timer.removed) return true;
    return false;
}

void Timers::update(double delta) {
    base::World& world = base::World::current();
    const std::uint64_t generation = world.generation();
    const std::size_t count = timers().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may add timers, which moves the list: index, never hold.
        if (i >= timers().size()) break;
        Timer& timer = timers()[i];
        if (timer.removed) continue;
        timer.elapsed += delta;
        if (timer.elapsed < timer.interval) continue;
        timer.elapsed = 0;
        if (timer.repeat > 0 && --timer.repeat == 0) timer.removed = true;
        const Callback callback = timer.callback;
        const bool ran = lua::callGuarded("A UI timer", callback);
        // A callback that ended the generation took every timer with it.
        if (world.generation() != generation) return;
        if (!ran) timers()[i].removed = true;
    }
    std::erase_if(timers(), [](const Timer& timer) { return timer.removed; });
}

std::size_t Timers::count() {
    std::size_t live = 0;
    for (const Timer& timer : timers()) live += timer.removed ? 0 : 1;
    return live;
}

}  // namespace ui
