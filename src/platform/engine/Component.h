// Component — a piece of behaviour attached to a scene object.  The engine
// calls its steps:
//
//   awake()        when it is added (or when instantiate() finishes a copy)
//   start()        once, before its first update, while its object is active
//   update()       every frame          } only while its object is active
//   lateUpdate()   after all updates    } in the hierarchy, and only for
//   fixedUpdate()  every fixed step     } classes that override them
//   onApplicationFocus(bool), onApplicationPause(bool)   on changes
//   onDestroy()    when it, or its scene object, is destroyed
//
// A component also names operations that can be run later (invoke) and the
// messages it answers (Engine::postMessage).  Both are registered from the
// constructor as member functions, so that copies made by instantiate()
// answer for themselves:
//
//   Main() { defineOperation("executeRestart", &Main::executeRestart); }
//
// Components are created by SceneObject::addComponent or by type name through
// ComponentTypes, owned by their scene object, and held by everyone else as
// Ref<Component>.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class ComponentTypes;
class Engine;
class SceneObject;
class Transform;

// Cache-line aligned: the frame loop reads the vtable pointer and the
// runnable steps below, and these then share one line.
class alignas(64) Component : public Object {
public:
    // The scene object it is attached to; null once destroyed.
    SceneObject* sceneObject() const noexcept { return owner_; }
    // Throws std::logic_error once destroyed.
    Transform& transform() const;
    // The engine running its scene object; throws std::logic_error for a
    // component of a template or a destroyed component.
    Engine& engine() const;
    // The class name, for messages ("KSFramework::Main").
    std::string typeName() const;
    bool started() const noexcept { return started_; }

    // The per-frame steps, as bits.
    enum FrameSteps : unsigned { Updates = 1, LateUpdates = 2, FixedUpdates = 4, AllFrameSteps = 7 };
    // Its place in the order of frame-step calls: components are called in
    // the order they were added to the engine.
    std::uint64_t enrollment() const noexcept { return enrollment_; }
    // Frame steps reach it now: started, on an active object, not being
    // destroyed.
    bool runsFrameSteps() const noexcept { return started_ && objectActive_ && !dying_; }

    // A copy for instantiate(): same settings, no scene object, not woken.
    // A class that can be copied overrides it as
    //   return std::make_shared<Foo>(*this);
    // The default throws std::logic_error naming the class.
    virtual std::shared_ptr<Component> clone() const;

    // Runs the routine's first step now; see Routine.h.  Throws
    // std::logic_error on a template or a component being destroyed.
    RoutineHandle startRoutine(Routine&& routine);
    // Stops a routine of this component; others and finished ones are left alone.
    void stopRoutine(const RoutineHandle& routine);

    // Runs the named operation after `seconds` of game time, from the
    // engine's frame processing (never inside this call, and also while the
    // object is inactive); 0 runs at the next processing of delayed calls.
    // Throws std::invalid_argument for a name the component has not defined.
    void invoke(std::string_view operation, double seconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    bool hasOperation(std::string_view name) const { return findOperation(name) != nullptr; }
    bool answers(std::string_view method) const { return findHandler(method) != nullptr; }

protected:
    Component() = default;
    // For clone(): copies the operations and answered messages, nothing of
    // the original's place in a scene.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    template <class T>
    void defineOperation(std::string name, void (T::*operation)());
    template <class T>
    void answer(std::string method, void (T::*handler)(const std::string&));

    // Switches frame steps off, or back on, at run time: a component with
    // nothing to do in a step it overrides (for now) is then not visited in
    // that pass at all.  Steps the class does not override stay off.  A step
    // switched off is not called from then on.  One switched back on is
    // called at once when it was switched off in this same frame, else from
    // the next frame (the running frame's passes keep their lists).
    void enableFrameSteps(unsigned steps, bool enabled);

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationPause(bool) {}
    virtual void onDestroy() {}
    // Called when runsFrameSteps() turns true or false (start, the object's
    // activation, destruction), for a component that keeps a copy of it
    // elsewhere.  It runs in the middle of the engine's bookkeeping: it
    // records, and changes nothing in the scene.
    virtual void runningChanged(bool) noexcept {}

private:
    friend class ComponentTypes;
    friend class Engine;
    friend class SceneObject;

    using Operation = std::function<void(Component&)>;
    using Handler = std::function<void(Component&, const std::string&)>;
    template <class Body>
    struct Named {
        std::string name;
        Body body;
    };

    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args);
    template <class T>
    static constexpr unsigned frameStepsOf();

    void setOperation(std::string name, Operation body);
    void setHandler(std::string method, Handler body);
    const Operation* findOperation(std::string_view name) const;
    const Handler* findHandler(std::string_view method) const;
    Engine& engineFor(std::string_view action) const;

    unsigned wantedSteps() const noexcept { return frameSteps_ & ~disabledSteps_; }
    // After any change of started_, objectActive_, dying_ or the steps.
    void refreshRunnable() noexcept {
        const bool runs = runsFrameSteps();
        runnableSteps_ = static_cast<unsigned char>(runs ? wantedSteps() : 0);
        if (runs != running_) {
            running_ = runs;
            runningChanged(runs);
        }
    }

    // The one field the frame loop reads: the steps that run now, none until
    // started, on an inactive object or while being destroyed.  First, right
    // after the base's last member.
    unsigned char runnableSteps_ = 0;
    bool started_ = false;
    bool objectActive_ = true;  // its scene object's activeInHierarchy(), mirrored
    bool awoken_ = false;
    bool dying_ = false;
    bool running_ = false;  // runsFrameSteps() as runningChanged last told it
    unsigned frameSteps_ = AllFrameSteps;  // narrowed by make() to what the class overrides
    unsigned disabledSteps_ = 0;           // switched off by enableFrameSteps
    unsigned listedSteps_ = 0;             // the engine's step lists it is in
    std::uint64_t enrollment_ = 0;         // its place in those lists: they are ordered by it
    SceneObject* owner_ = nullptr;
    std::vector<Named<Operation>> operations_;
    std::vector<Named<Handler>> handlers_;
};

template <class T>
void Component::defineOperation(std::string name, void (T::*operation)()) {
    static_assert(std::is_base_of_v<Component, T>);
    setOperation(std::move(name), [operation](Component& self) { (static_cast<T&>(self).*operation)(); });
}

template <class T>
void Component::answer(std::string method, void (T::*handler)(const std::string&)) {
    static_assert(std::is_base_of_v<Component, T>);
    setHandler(std::move(method),
               [handler](Component& self, const std::string& argument) { (static_cast<T&>(self).*handler)(argument); });
}

template <class T, class... Args>
std::shared_ptr<T> Component::make(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    component->frameSteps_ = frameStepsOf<T>();
    return component;
}

// A step counts as overridden unless `&T::step` is still the base version.
// An override that is private or protected cannot be named here and counts
// as overridden, which is the safe answer.
template <class T>
constexpr unsigned Component::frameStepsOf() {
    unsigned steps = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; })
        steps |= Updates;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>; })
        steps |= LateUpdates;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>; })
        steps |= FixedUpdates;
    return steps;
}

}  // namespace engine
