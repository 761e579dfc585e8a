// AudioPool — a bounded first-in first-out pool of idle objects (the audio
// manager's extra clip sources).  GetObject hands out the oldest idle
// object or a new one from the generator; PutObject keeps an object while
// the queue holds at most `maxPool` of them (so up to maxPool + 1 stay
// idle) and passes it to the destroy action otherwise.  Objects handed out
// are not tracked.  Objects that can tell they are dead (engine handles,
// whose scene object may be destroyed while they wait) are skipped and
// dropped, never handed out again.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace KSFramework {

template <class T>
class AudioPool {
public:
    AudioPool(std::function<T()> objectGenerator, std::function<void(T)> objectDestroy, std::int32_t maxPool)
        : _objectGenerator(std::move(objectGenerator)), _objectDestroy(std::move(objectDestroy)), _maxPool(maxPool) {
        if (!_objectGenerator) throw std::invalid_argument("objectGenerator");
        if (!_objectDestroy) throw std::invalid_argument("objectDestroy");
    }

    T GetObject() {
        while (!_objects.empty()) {
            T item = std::move(_objects.front());
            _objects.pop();
            if (alive(item)) return item;
        }
        return _objectGenerator();
    }

    void PutObject(T item) {
        if (static_cast<std::int64_t>(_objects.size()) > _maxPool)
            _objectDestroy(std::move(item));
        else
            _objects.push(std::move(item));
    }

    // Idle objects waiting in the queue.
    std::size_t Count() const noexcept { return _objects.size(); }

private:
    static bool alive(const T& item) {
        if constexpr (std::is_constructible_v<bool, const T&>)
            return static_cast<bool>(item);
        else
            return true;
    }

    std::queue<T> _objects;
    std::function<T()> _objectGenerator;
    std::function<void(T)> _objectDestroy;
    std::int32_t _maxPool;
};

}  // namespace KSFramework
