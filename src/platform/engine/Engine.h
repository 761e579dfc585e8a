// Engine — the headless engine: owns the scene, runs its frames on a virtual
// clock, and holds the application's settings and state (focus, pause, keys,
// quit request).  An engine belongs to the client world that runs on the
// thread making it (base::World); one engine exists per world, and it is
// that world's "current" engine while it lives: host code reaches it through
// Engine::current().  All of it
// runs on the main thread except postMessage, which any thread may call.
//
// One frame, step(delta), in this order:
//   1. Time: the frame count rises by one and game time by `delta`; keys
//      pressed since the last frame are down during this frame.  The audio
//      mixer mixes up to the new game time, so what is played during the
//      frame starts at the frame's own time.
//   2. start() of components added since then, on active objects.
//   3. Fixed steps: fixedUpdate() once for each whole fixed time step in the
//      game time not yet covered by fixed steps.
//   4. start() of components added during the fixed steps.
//   5. update().
//   6. Routines: those whose wait is over resume (at most once each).
//   7. lateUpdate().
//   8. Delayed calls due at the new game time, made before this point.
//   9. Call-by-name deliveries posted before this point, then the tasks
//      queued for this frame (runNextFrame).
//  10. End-of-frame destruction (destroy()).
// A component added in steps 5-10 starts in the next frame, before its first
// update; one added in a start() starts in the same pass.  Components on
// inactive objects keep waiting to start and get no frame steps.  An
// exception from a component's step goes to the console as an error and the
// frame goes on.
#pragma once

#include "base/World.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DelayedCalls.h"
#include "platform/engine/DeliveryQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore;
class StepBatch;

// The key code of escape, which is also the device's back button.
inline constexpr int EscapeKey = 27;

enum class Pace {
    WallClock,         // each frame's delta is the real time since the last, paced to the target frame rate
    AsFastAsPossible,  // no waiting; each frame advances game time by one frame interval
};

struct RunOptions {
    Pace pace = Pace::WallClock;
    std::uint64_t frameLimit = 0;  // 0: until a quit request
};

class Engine {
public:
    // Becomes the current engine of the world this thread runs; throws
    // std::logic_error with no world, or while the world has another engine.  Registers the standard components and their serialisation
    // hooks (registerStandardComponentCodecs) first.
    Engine();
    // Destroys every scene object (their components see onDestroy), then
    // stops being current.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists.
    static Engine& current();
    static Engine* currentOrNull() noexcept;
    static bool hasCurrent() noexcept;
    base::World& world() const noexcept { return world_; }

    Settings& settings() noexcept { return settings_; }
    const Settings& settings() const noexcept { return settings_; }

    // Time facts (seconds of game time).
    double time() const noexcept { return clock_.time(); }
    double deltaTime() const noexcept { return clock_.deltaTime(); }
    double unscaledTime() const noexcept { return clock_.unscaledTime(); }
    double unscaledDeltaTime() const noexcept { return clock_.unscaledDeltaTime(); }
    double timeScale() const noexcept { return clock_.timeScale(); }
    void setTimeScale(double scale) { clock_.setTimeScale(scale); }
    std::uint64_t frameCount() const noexcept { return clock_.frameCount(); }
    double fixedDeltaTime() const noexcept { return clock_.fixedDeltaTime(); }
    void setFixedDeltaTime(double seconds) { clock_.setFixedDeltaTime(seconds); }
    int targetFrameRate() const noexcept { return clock_.targetFrameRate(); }
    void setTargetFrameRate(int framesPerSecond) noexcept { clock_.setTargetFrameRate(framesPerSecond); }
    const Clock& clock() const noexcept { return clock_; }
    AudioMixer& audioMixer() noexcept { return audioMixer_; }

    // Runs one frame.  Throws std::invalid_argument for a negative or
    // non-finite delta and std::logic_error when called inside a frame.
    void step(double deltaSeconds);
    // Runs frames until the frame limit or a quit request; returns how many
    // ran.  The frame interval is 1 / target frame rate (1/30 s when no rate
    // is set).
    std::uint64_t run(RunOptions options = {});
    // Safe from any thread; the running frame finishes first.
    void requestQuit() noexcept { quitRequested_ = true; }
    bool quitRequested() const noexcept { return quitRequested_; }

    // A new, empty, active scene object at the end of the roots or of the
    // parent's children.  The parent must be a live object of this engine.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // A deep copy of a template or of a scene object: same name, flags and
    // local transform (taken as local to `parent`), copies of its
    // components (Component::clone) and children.  awake() runs for every
    // copied component once the whole copy is in place; the first exception
    // from one propagates after all have run.  A component that cannot be
    // copied makes it throw before anything is added.
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // At the end of the running frame (or of the next one, between frames).
    // Null or destroyed targets are ignored.
    void destroy(SceneObject* object);
    void destroy(Component* component);
    // Now: onDestroy() of its components, then of its children's, then the
    // object leaves the hierarchy.  The first exception from an onDestroy
    // propagates after the destruction is complete.
    void destroyImmediate(SceneObject* object);
    void destroyImmediate(Component* component);
    // The first active object of that name, depth first in root order.
    SceneObject* find(std::string_view name) const;
    std::vector<SceneObject*> roots() const;
    // A scene change: destroys now every root hierarchy without the
    // survive-scene-load mark.
    void unloadScene();

    // Application events.  A change reaches every component on an active
    // object at once; setting the current value again does nothing.
    void setFocus(bool hasFocus);
    bool hasFocus() const noexcept { return focused_; }
    void setPaused(bool paused);
    bool isPaused() const noexcept { return paused_; }
    // The key goes down in the next frame: keyDown() is true during exactly
    // that frame.
    void pressKey(int keyCode);
    bool keyDown(int keyCode) const noexcept;

    // Call-by-name delivery, as the platform side and plugins reach the
    // host: calls `method` with `argument` on every component of the active
    // scene object named `object` that answers it, on the main thread in
    // step 9 of a frame.  Any thread may post.  A missing object or method
    // is reported as a console warning and nothing else happens.
    void postMessage(std::string object, std::string method, std::string argument);

    // Runs `task` in step 9 of the next frame, never inside the frame that
    // queued it.  Main thread only.  An exception from the task goes to the
    // console as an error.
    void runNextFrame(std::function<void()> task);

    // Hands the frame steps of the batch's components to it (see
    // StepBatch.h); null takes it back.  Main thread, between frames.
    void setStepBatch(StepBatch* batch) noexcept { batch_ = batch; }
    StepBatch* stepBatch() const noexcept { return batch_; }

    // The settings store, opened on first use as the file
    // KeyValueStore::FileName in the persistent data directory set at that
    // moment (created if missing), and closed with the engine.  Throws
    // std::runtime_error while no persistent data directory is set.
    KeyValueStore& keyValueStore();

private:
    friend class Component;
    friend class SceneObject;
    class Failures;

    void requireParent(const SceneObject* parent) const;
    void enroll(Component& component);
    // Brings the step lists in line with the component's wanted steps.
    void relist(Component& component);
    void addToLists(Component& component);
    void awaken(Component& component, Failures& failures);
    void adopt(Component& component);
    void enrollTree(SceneObject& object, std::vector<Component*>& added);
    void startNewComponents();
    template <class Call>
    void runFrameStep(std::vector<Component*>& list, Component::FrameSteps step, std::string_view stepName,
                      Call call);
    // Only while a batch is set.
    void runBatch(Component::FrameSteps step, std::string_view stepName, std::size_t& next, std::uint64_t before);
    void notify(std::string_view stepName, void (*call)(Component&, bool), bool value);
    void deliverMessages();
    void runFrameTasks();
    void destroyQueued();
    void destroyObjectNow(SceneObject& object, Failures& failures);
    void destroyComponentNow(Component& component, Failures& failures);
    void finishFrame();

    base::World& world_;

    Settings settings_;
    Clock clock_;
    RoutineScheduler routines_{clock_};
    DelayedCalls delayed_;
    DeliveryQueue deliveries_;
    AudioMixer audioMixer_;

    std::vector<std::shared_ptr<SceneObject>> roots_;
    // Components by frame step, in the order they were added (enrollment_).
    // Destroyed ones, and those that switched the step off, stay (skipped)
    // until the end of the frame; the memory of destroyed ones is held in
    // graveyard_ meanwhile.  Steps switched back on during a frame wait in
    // relisted_ for its end, so that no list changes under a running pass.
    std::vector<Component*> starting_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> fixedUpdates_;
    StepBatch* batch_ = nullptr;
    std::vector<Ref<Component>> relisted_;
    std::uint64_t enrollments_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    bool listsNeedCompaction_ = false;

    std::vector<int> keysPressed_;
    std::vector<int> keysDown_;
    bool focused_ = true;
    bool paused_ = false;
    std::atomic<bool> quitRequested_ = false;
    bool inFrame_ = false;

    struct FrameTask {
        std::uint64_t frame;  // the frame it runs in
        std::function<void()> task;
    };
    std::vector<FrameTask> frameTasks_;
    std::unique_ptr<KeyValueStore> keyValueStore_;
};

}  // namespace engine
