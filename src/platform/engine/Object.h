// Object — base of everything the engine owns (scene objects, components,
// assets).  The engine keeps the owning std::shared_ptr; everyone else holds a
// Ref, which reads as null once the object is destroyed, even while some
// shared_ptr still keeps the memory alive.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    explicit Object(std::string name) : name_(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // True once the engine has destroyed the object; a destroyed object is
    // never handed out again and every Ref to it reads as null.
    bool destroyed() const noexcept { return destroyed_; }

protected:
    void markDestroyed() noexcept { destroyed_ = true; }

private:
    std::string name_;
    bool destroyed_ = false;
};

// Weak handle to an engine object: null when never set, when the object is
// gone, or when it has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& object) : ptr_(object) {}
    Ref(T* object) : ptr_(object ? std::static_pointer_cast<T>(object->shared_from_this()) : nullptr) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.lock()) {}

    // The live object, or null.
    T* get() const noexcept {
        auto alive = ptr_.lock();
        return alive && !alive->destroyed() ? alive.get() : nullptr;
    }
    std::shared_ptr<T> lock() const noexcept {
        auto alive = ptr_.lock();
        return alive && !alive->destroyed() ? alive : nullptr;
    }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
