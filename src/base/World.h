// World — one running client: everything that belongs to it hangs off one
// object, so that a process can run several clients and a client ends in
// one defined order.
//
// Each part of the host keeps its per-client state in a plain struct of its
// own and reaches it through the world the calling thread runs:
//
//     struct Statics { std::string Stage = "Develop"; };
//     base::World::current().get<Statics>().Stage
//
// A piece is made (default-constructed) on first use and lives until the
// world ends, or until the script generation ends when its struct says
//
//     static constexpr bool perGeneration = true;
//
// (Lua handles, script callbacks, timers and tweens of the scripts running
// now: a restart drops them with the environment they came from).
//
// A world is current on one thread at a time, for the life of a WorldScope.
// Pieces end newest first, whether the generation ends or the world does; a
// piece made while others end is ended too.  Code that needs a stricter
// order (the Lua state before the objects its finalizers reach) ends those
// pieces first with drop().
//
// The world's console and log are not pieces: they are made with the world
// and outlive all its pieces, and any thread working for the world may write
// into them (Console::write(World&, ...), Log::Error(World&, ...), or a
// base::ConsoleScope over sharedConsole()).  Everything else is the world's
// thread's alone.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace base {

struct WorldConsole;

class World {
public:
    World();
    // Ends what is left: the generation's pieces, then the world's.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world this thread runs; std::logic_error when it runs none.
    static World& current();
    static World* currentOrNull() noexcept { return current_; }

    // The piece of type T, made on first use.
    template <class T>
    T& get() {
        const std::size_t id = idOf<T>();
        if (id < slots_.size() && slots_[id].object) [[likely]]
            return *static_cast<T*>(slots_[id].object);
        return *static_cast<T*>(make(id, new T(), &destroy<T>, isPerGeneration<T>()));
    }
    // The piece of type T, or null when none is made.
    template <class T>
    T* find() const noexcept {
        const std::size_t id = idOf<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id].object) : nullptr;
    }
    // Ends the piece of type T now, if there is one.
    template <class T>
    void drop() noexcept {
        end(idOf<T>());
    }

    // Ends every per-generation piece, newest first.
    void endGeneration() noexcept;

    // How many generations have ended: a callback scheduled in one
    // generation and answered in a later one is recognised by it.
    std::uint64_t generation() const noexcept { return generation_; }

    // The world's console and log (base/WorldConsole.h), for any thread.
    WorldConsole& console() const noexcept { return *console_; }
    // The same, for work that may outlast the world: what is written into
    // it once the world has ended reaches no one.
    std::shared_ptr<WorldConsole> sharedConsole() const noexcept { return console_; }

private:
    friend class WorldScope;

    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
        std::uint64_t made = 0;  // order of making; 0 for an empty slot
        bool perGeneration = false;
    };

    template <class T>
    static void destroy(void* object) {
        delete static_cast<T*>(object);
    }
    template <class T>
    static constexpr bool isPerGeneration() {
        if constexpr (requires { T::perGeneration; }) return T::perGeneration;
        else return false;
    }
    // A process-wide number per piece type, given on first use.
    template <class T>
    static std::size_t idOf() noexcept {
        static const std::size_t id = nextId();
        return id;
    }
    static std::size_t nextId() noexcept;

    void* make(std::size_t id, void* object, void (*destroy)(void*), bool perGeneration);
    void end(std::size_t id) noexcept;
    // Ends the newest piece that `which` selects; false when none is left.
    template <class Which>
    bool endNewest(Which which) noexcept;

    static thread_local World* current_;

    const std::shared_ptr<WorldConsole> console_;
    std::vector<Slot> slots_;
    std::uint64_t made_ = 0;
    std::uint64_t generation_ = 0;
};

// Makes a world the current one of this thread for its own life, and puts
// back the one that was current before.
class WorldScope {
public:
    explicit WorldScope(World& world) noexcept : previous_(World::current_) { World::current_ = &world; }
    ~WorldScope() { World::current_ = previous_; }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous_;
};

}  // namespace base
