// World — the pieces of one client, made on first use and ended newest first.
#include "base/World.h"

#include <stdexcept>

#include "base/WorldConsole.h"

namespace base {

thread_local World* World::current_ = nullptr;

World::World() : console_(std::make_shared<WorldConsole>()) {}

World::~World() {
    // A piece's destructor may still reach the world (and even make a piece):
    // it runs with this world current, and what it makes ends too.
    WorldScope scope(*this);
    endGeneration();
    while (endNewest([](const Slot&) { return true; })) {
    }
    // Work still running for the world may hold its console: its listeners,
    // which may reach what just ended, go now.
    console_->close();
}

World& World::current() {
    if (!current_) throw std::logic_error("no client world runs on this thread");
    return *current_;
}

std::size_t World::nextId() noexcept {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void* World::make(std::size_t id, void* object, void (*destroy)(void*), bool perGeneration) {
    if (id >= slots_.size()) {
        try {
            slots_.resize(id + 1);
        } catch (...) {
            destroy(object);
            throw;
        }
    }
    slots_[id] = Slot{object, destroy, ++made_, perGeneration};
    return object;
}

void World::end(std::size_t id) noexcept {
    if (id >= slots_.size() || !slots_[id].object) return;
    // Out of the table first: the destructor sees the piece as gone.
    const Slot slot = slots_[id];
    slots_[id] = Slot{};
    slot.destroy(slot.object);
}

template <class Which>
bool World::endNewest(Which which) noexcept {
    std::size_t newest = slots_.size();
    for (std::size_t id = 0; id < slots_.size(); ++id)
        if (slots_[id].object && which(slots_[id]) && (newest == slots_.size() || slots_[id].made > slots_[newest].made))
            newest = id;
    if (newest == slots_.size()) return false;
    end(newest);
    return true;
}

void World::endGeneration() noexcept {
    while (endNewest([](const Slot& slot) { return slot.perGeneration; })) {
    }
    ++generation_;
}

}  // namespace base
