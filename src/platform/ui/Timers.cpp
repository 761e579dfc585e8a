// Timers — a list in order of addition; a removed timer is skipped at once.
#include "platform/ui/Timers.h"

#include <cmath>
#include <stdexcept>
#include <vector>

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

std::vector<Timer>& timers() {
    static std::vector<Timer> list;
    return list;
}
// Ids start at 1, which leaves 0 free to mean "no timer", as TypingEffect uses it.
std::uint64_t nextId = 1;

}  // namespace

std::uint64_t Timers::add(double interval, int repeat, Callback callback) {
    if (!std::isfinite(interval) || interval < 0) throw std::invalid_argument("a timer's interval must be >= 0 seconds");
    if (!callback) throw std::invalid_argument("a timer needs a callback");
    const std::uint64_t id = nextId++;
    timers().push_back(Timer{id, interval, repeat < 0 ? 0 : repeat, 0, std::move(callback)});
    return id;
}

void Timers::remove(std::uint64_t id) {
    for (Timer& timer : timers())
        if (timer.id == id) timer.removed = true;
}

bool Timers::exists(std::uint64_t id) {
    for (const Timer& timer : timers())
        if (timer.id == id && !timer.removed) return true;
    return false;
}

void Timers::update(double delta) {
    // The count is taken before the loop, so timers appended by a callback wait for the next
    // update.
    const std::size_t count = timers().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may add timers, which moves the list, or clear it: index, never hold.
        if (i >= timers().size()) break;
        if (timers()[i].removed) continue;
        timers()[i].elapsed += delta;
        if (timers()[i].elapsed < timers()[i].interval) continue;
        // Time beyond the interval is dropped: an interval of 1 with a delta of 2.5 gives one
        // call, not two.
        timers()[i].elapsed = 0;
        // The last call is marked before the callback runs, so exists already answers false inside
        // it.
        if (timers()[i].repeat > 0 && --timers()[i].repeat == 0) timers()[i].removed = true;
        // A copy, because the callback may move or clear the list that holds the original while it
        // is still running.
        const Callback callback = timers()[i].callback;
        callback();
    }
    std::erase_if(timers(), [](const Timer& timer) { return timer.removed; });
}

void Timers::clear() { timers().clear(); }

std::size_t Timers::count() {
    std::size_t live = 0;
    for (const Timer& timer : timers()) live += timer.removed ? 0 : 1;
    return live;
}

}  // namespace ui
