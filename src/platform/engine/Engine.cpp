// Engine — the frame loop, the scene's roots and destruction.
#include "platform/engine/Engine.h"

#include "base/Console.h"
#include "platform/engine/FailureText.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/StandardComponentCodecs.h"
#include "platform/engine/StepBatch.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

namespace engine {
namespace {

// Must run inside a catch block, because the text comes from std::current_exception(). Callers use
// it to turn a component's exception into a console line, so that one failing component doesn't
// stop the pass over the others.
void logFailure(const Component& component, std::string_view stepName) {
    base::Console::error(component.typeName() + "." + std::string(stepName) + " failed: " +
                   failureText(std::current_exception()));
}

// Depth-first search that tests an object before its children, and the children in index order. An
// inactive or destroyed object hides its whole subtree, so a match below it is not found. With
// duplicate names the first one met wins.
SceneObject* findActive(SceneObject& object, std::string_view name) {
    if (!object.activeInHierarchy() || object.destroyed()) return nullptr;
    if (object.name() == name) return &object;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (SceneObject* found = findActive(*object.child(i), name)) return found;
    return nullptr;
}

}  // namespace

// Exceptions from component steps that run on behalf of a caller: the first
// is kept for the caller (Rethrow) and the rest logged, or all are logged.
class Engine::Failures {
public:
    enum Mode { Log, Rethrow };
    explicit Failures(Mode mode) : mode_(mode) {}

    // Call from inside a catch block.
    void record(const Component& component, std::string_view stepName) {
        // In Rethrow mode the first exception is held back so that the caller's loop can finish
        // its work. With three failures, the first reaches the caller through finish() and the
        // other two are logged. In Log mode first_ stays null and finish() does nothing.
        if (mode_ == Rethrow && !first_)
            first_ = std::current_exception();
        else
            logFailure(component, stepName);
    }
    void finish() {
        // The exchange empties first_ before throwing, so a second finish() would not throw the
        // same exception again. Call it last: whatever follows it is skipped when a failure was
        // recorded.
        if (first_) std::rethrow_exception(std::exchange(first_, nullptr));
    }

private:
    Mode mode_;
    std::exception_ptr first_;
};

namespace {

// The engine of a client world.
struct CurrentEngine {
    Engine* engine = nullptr;
};

}  // namespace

// The engine registers itself in a slot of the world that is current during construction, which
// allows one engine per world. When the slot is taken the constructor throws before writing to it,
// so the existing engine stays current.
Engine::Engine() : world_(base::World::current()) {
    // Every program that runs an engine may load templates from bundles, so
    // the engine's own component kinds are readable wherever one exists.
    registerStandardComponentCodecs();
    CurrentEngine& current = world_.get<CurrentEngine>();
    if (current.engine) throw std::logic_error("an engine already exists; destroy it before creating another");
    current.engine = this;
}

Engine::~Engine() {
    // Log mode, because an exception must not leave a destructor. The loop asks roots_ again on
    // each turn, so a root created by some onDestroy during the teardown is destroyed as well, and
    // survivesSceneLoad_ is not consulted.
    Failures failures(Failures::Log);
    while (!roots_.empty()) destroyObjectNow(*roots_.back(), failures);
    // Cleared while the slot still names this engine, so that a destructor run from here can still
    // reach it through current().
    graveyard_.clear();
    if (CurrentEngine* current = world_.find<CurrentEngine>(); current && current->engine == this)
        current->engine = nullptr;
}

// Null in two cases: no world is current, or the current world has no engine. current() turns both
// into an exception.
Engine* Engine::currentOrNull() noexcept {
    const base::World* world = base::World::currentOrNull();
    const CurrentEngine* current = world ? world->find<CurrentEngine>() : nullptr;
    return current ? current->engine : nullptr;
}

Engine& Engine::current() {
    Engine* engine = currentOrNull();
    if (!engine) throw std::logic_error("no engine is running");
    return *engine;
}

bool Engine::hasCurrent() noexcept { return currentOrNull() != nullptr; }

// Runs one whole frame, and the order of the phases is what components rely on. The second
// startNewComponents lets a component added during a fixedUpdate start and take part in this
// frame's updates. Queued destruction comes after the tasks and messages, so whatever they destroy
// is gone before finishFrame tidies the lists.
void Engine::step(double deltaSeconds) {
    if (inFrame_) throw std::logic_error("Engine::step cannot run inside a frame");
    clock_.advance(deltaSeconds);
    audioMixer_.advanceTo(clock_.ticks());
    struct FrameScope {
        bool& inFrame;
        explicit FrameScope(bool& flag) : inFrame(flag) { inFrame = true; }
        ~FrameScope() { inFrame = false; }
    } scope(inFrame_);
    // Keys pressed since the last swap become this frame's keys, and presses made during the frame
    // collect for the next one. A key pressed during frame 3 is therefore seen by keyDown in frame
    // 4, and in that frame only.
    keysDown_.swap(keysPressed_);
    keysPressed_.clear();

    startNewComponents();
    while (clock_.takeFixedStep())
        runFrameStep(fixedUpdates_, Component::FixedUpdates, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
    startNewComponents();
    runFrameStep(updates_, Component::Updates, "update", [](Component& c) { c.update(); });
    routines_.resumeDue();
    runFrameStep(lateUpdates_, Component::LateUpdates, "lateUpdate", [](Component& c) { c.lateUpdate(); });
    delayed_.runDue(clock_.ticks());
    deliverMessages();
    runFrameTasks();
    destroyQueued();

    keysDown_.clear();
    finishFrame();
}

// Steps until quit is requested or frameLimit frames have run; a limit of 0 means no limit. With
// WallClock the first delta is close to zero, since previousStart is taken just before the loop.
// Any other pace passes the fixed interval, so the deltas don't depend on how long frames really
// take.
std::uint64_t Engine::run(RunOptions options) {
    using Steady = std::chrono::steady_clock;
    std::uint64_t frames = 0;
    auto previousStart = Steady::now();
    while (!quitRequested_ && (options.frameLimit == 0 || frames < options.frameLimit)) {
        const int rate = clock_.targetFrameRate();
        // A rate of zero or less falls back to 1/30 s as the fixed delta, and the sleep below is
        // then skipped. A rate of 50 gives 0.02 s: a frame that took 5 ms sleeps about 15 ms, and
        // one that took 25 ms doesn't sleep.
        const double interval = 1.0 / (rate > 0 ? rate : 30);
        const auto frameStart = Steady::now();
        const double delta = options.pace == Pace::WallClock
                                 ? std::chrono::duration<double>(frameStart - previousStart).count()
                                 : interval;
        previousStart = frameStart;
        step(delta);
        ++frames;
        // Evaluated after the step, so that a quit requested during it, or reaching the limit,
        // returns at once without a final sleep.
        const bool last = quitRequested_ || (options.frameLimit != 0 && frames >= options.frameLimit);
        if (options.pace == Pace::WallClock && rate > 0 && !last)
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Steady::duration>(
                                                           std::chrono::duration<double>(interval)));
    }
    return frames;
}

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    requireParent(parent);
    std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
    // Set before attaching, so that the object already belongs to this engine when it enters the
    // hierarchy.
    object->engine_ = this;
    SceneObject* created = object.get();
    created->attachTo(parent, std::move(object));
    return created;
}

SceneObject* Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    requireParent(parent);
    if (original.destroyed()) throw std::invalid_argument("cannot instantiate the destroyed scene object \"" +
                                                          original.name() + "\"");
    auto copy = SceneObject::copyOf(original);
    SceneObject* made = copy.get();
    // The whole copy is enrolled and attached before the first awake() runs, so each awake sees
    // the complete tree in its final place.
    std::vector<Component*> added;
    enrollTree(*made, added);
    made->attachTo(parent, std::move(copy));
    Failures failures(Failures::Rethrow);
    // An earlier awake() may have destroyed a later component, hence the test. The raw pointers
    // stay usable because destroyed components wait in the graveyard. Every remaining component is
    // awoken before finish() rethrows, and the copy stays in the scene even then.
    for (Component* component : added)
        if (!component->destroyed() && !component->dying_) awaken(*component, failures);
    failures.finish();
    return made;
}

void Engine::destroy(SceneObject* object) {
    // Only queued; destroyQueued does the work near the end of the frame. Queuing the same object
    // twice is harmless, since destroyObjectNow ignores one that is already dying or destroyed.
    if (object && !object->destroyed()) destroyQueue_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (component && !component->destroyed()) destroyQueue_.emplace_back(component);
}

void Engine::destroyImmediate(SceneObject* object) {
    if (!object) return;
    Failures failures(Failures::Rethrow);
    destroyObjectNow(*object, failures);
    failures.finish();
}

void Engine::destroyImmediate(Component* component) {
    if (!component) return;
    Failures failures(Failures::Rethrow);
    destroyComponentNow(*component, failures);
    failures.finish();
}

SceneObject* Engine::find(std::string_view name) const {
    for (const auto& root : roots_)
        if (SceneObject* found = findActive(*root, name)) return found;
    return nullptr;
}

std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> all;
    all.reserve(roots_.size());
    for (const auto& root : roots_) all.push_back(root.get());
    return all;
}

void Engine::unloadScene() {
    Failures failures(Failures::Rethrow);
    // A copy, because destroying a root takes it out of roots_. Roots go in reverse order, last
    // one first, and a root created by an onDestroy during the unload is not in the copy and
    // stays.
    const auto snapshot = roots_;
    for (auto root = snapshot.rbegin(); root != snapshot.rend(); ++root)
        if (!(*root)->survivesSceneLoad_) destroyObjectNow(**root, failures);
    failures.finish();
}

void Engine::setFocus(bool hasFocus) {
    // Components hear of changes only; setting the same value again calls nobody.
    if (hasFocus == focused_) return;
    focused_ = hasFocus;
    notify("onApplicationFocus", [](Component& c, bool value) { c.onApplicationFocus(value); }, hasFocus);
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    notify("onApplicationPause", [](Component& c, bool value) { c.onApplicationPause(value); }, paused);
}

void Engine::pressKey(int keyCode) { keysPressed_.push_back(keyCode); }

bool Engine::keyDown(int keyCode) const noexcept {
    return std::find(keysDown_.begin(), keysDown_.end(), keyCode) != keysDown_.end();
}

void Engine::postMessage(std::string object, std::string method, std::string argument) {
    deliveries_.post({std::move(object), std::move(method), std::move(argument)});
}

void Engine::requireParent(const SceneObject* parent) const {
    // Null passes. A dying parent is refused because destroyObjectNow walks a copy of its
    // children: a child attached after that copy was made would be missed.
    if (parent && (parent->engine_ != this || parent->destroyed() || parent->dying_))
        throw std::invalid_argument("the parent \"" + parent->name() + "\" is not a live scene object of this engine");
}

void Engine::enroll(Component& component) {
    // The number rises with each enrolment and is the sort key of the step lists, so components
    // run in the order they were enrolled, even after leaving a list and coming back.
    component.enrollment_ = ++enrollments_;
    addToLists(component);
    starting_.push_back(&component);
}

void Engine::relist(Component& component) {
    // Leaving a list waits for the end of the frame; the pass skips it meanwhile.
    if (component.listedSteps_ & ~component.wantedSteps()) listsNeedCompaction_ = true;
    if (!(component.wantedSteps() & ~component.listedSteps_)) return;
    // Joining waits for finishFrame, because an insertion would shift entries under a running
    // pass. With enrolments 1, 5, 9 and the pass at 5 (index 1), inserting 3 moves 5 to index 2,
    // where it would run a second time.
    if (inFrame_)
        relisted_.emplace_back(&component);
    else
        addToLists(component);
}

void Engine::addToLists(Component& component) {
    const std::pair<Component::FrameSteps, std::vector<Component*>*> lists[] = {
        {Component::Updates, &updates_}, {Component::LateUpdates, &lateUpdates_}, {Component::FixedUpdates, &fixedUpdates_}};
    const auto enrolledBefore = [](const Component* a, const Component* b) { return a->enrollment_ < b->enrollment_; };
    for (const auto& [step, list] : lists) {
        // Skips steps the component doesn't want and lists it is already in; listedSteps_ must
        // mirror list membership exactly, or a component could run twice per step.
        if (!(component.wantedSteps() & step) || (component.listedSteps_ & step)) continue;
        // Keeps the list sorted by enrolment. A newly enrolled component has the highest number
        // and lands at the end, which is why enroll may do this even while a pass is running.
        list->insert(std::upper_bound(list->begin(), list->end(), &component, enrolledBefore), &component);
        component.listedSteps_ |= step;
    }
}

void Engine::awaken(Component& component, Failures& failures) {
    // Set before the call, so that a component whose awake() throws still gets its onDestroy
    // later.
    component.awoken_ = true;
    try {
        component.awake();
    } catch (...) {
        failures.record(component, "awake");
    }
}

void Engine::adopt(Component& component) {
    enroll(component);
    Failures failures(Failures::Rethrow);
    awaken(component, failures);
    failures.finish();
}

void Engine::enrollTree(SceneObject& object, std::vector<Component*>& added) {
    object.engine_ = this;
    for (const auto& component : object.components_) {
        enroll(*component);
        added.push_back(component.get());
    }
    for (const auto& child : object.children_) enrollTree(*child, added);
}

void Engine::startNewComponents() {
    // The list may grow while it is walked: a start() that adds a component
    // gets that component started in the same pass.
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* component = starting_[i];
        // A component on an inactive object is passed over but stays in starting_, so it starts in
        // the first pass that finds its object active.
        if (component->started_ || !component->objectActive_ || component->destroyed() || component->dying_)
            continue;
        // Set before start(), so a start() that throws is logged once and not tried again.
        component->started_ = true;
        component->refreshRunnable();
        try {
            component->start();
        } catch (...) {
            logFailure(*component, "start");
        }
    }
    std::erase_if(starting_, [](const Component* c) { return c->started_ || c->destroyed(); });
}

template <class Call>
void Engine::runFrameStep(std::vector<Component*>& list, Component::FrameSteps step, std::string_view stepName,
                          Call call) {
    // Components added meanwhile are appended and wait for their start.
    // The batch's entries go in between, each before the first of ours that
    // was enrolled after it.
    std::size_t batched = 0;
    // The count is fixed up front while the list may grow, and entries are reached by index
    // because growth can reallocate the vector.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // Components lie scattered on the heap and the pass is bound by
        // fetching each one; asking for a few ahead overlaps those fetches.
        // Only the first line (vtable pointer, runnable steps) is asked for:
        // a second prefetch per component cost more than it saved.
        if (i + 8 < count) __builtin_prefetch(list[i + 8]);
        // Components that are dying, or no longer want the step, remain listed until finishFrame;
        // this test is what keeps them from being called meanwhile.
        if (!(component->runnableSteps_ & step)) continue;
        // Tested here, not in runBatch: an out-of-line call per component
        // costs as much as the step itself when no batch is set.
        if (batch_) [[unlikely]]
            runBatch(step, stepName, batched, component->enrollment_);
        try {
            call(*component);
        } catch (...) {
            logFailure(*component, stepName);
        }
    }
    // UINT64_MAX is above any enrolment, so this runs the batch entries left after the last
    // component, or all of them when the list had nothing to run.
    if (batch_) runBatch(step, stepName, batched, UINT64_MAX);
}

void Engine::runBatch(Component::FrameSteps step, std::string_view stepName, std::size_t& next,
                      std::uint64_t before) {
    // A throw ends run() early, so the loop calls it again with the same cursor. This needs run()
    // to move `next` past an entry before that entry can throw; otherwise a failing entry would
    // repeat for ever.
    for (;;) {
        try {
            batch_->run(step, next, before);
            return;
        } catch (...) {
            logFailure(batch_->lastCalled(), stepName);
        }
    }
}

void Engine::notify(std::string_view stepName, void (*call)(Component&, bool), bool value) {
    // Collected first with shared ownership, because a call may add, remove or destroy components
    // and so change the vectors being walked. Subtrees below an inactive object are left out, as
    // are components not yet awoken.
    std::vector<std::shared_ptr<Component>> receivers;
    auto collect = [&receivers](auto& self, const SceneObject& object) -> void {
        if (!object.activeInHierarchy_) return;
        for (const auto& component : object.components_)
            if (component->awoken_) receivers.push_back(component);
        for (const auto& child : object.children_) self(self, *child);
    };
    for (const auto& root : roots_) collect(collect, *root);
    for (const auto& component : receivers) {
        // Tested again just before the call: an earlier receiver may have deactivated or destroyed
        // this one since the collection.
        if (!component->objectActive_ || component->destroyed() || component->dying_) continue;
        try {
            call(*component, value);
        } catch (...) {
            logFailure(*component, stepName);
        }
    }
}

void Engine::deliverMessages() {
    // The queue is emptied in one go, so a message posted by a handler waits for the next frame
    // and two objects answering each other can't keep this loop running.
    for (const Delivery& delivery : deliveries_.takeAll()) {
        SceneObject* target = find(delivery.object);
        if (!target) {
            base::Console::warning("Message \"" + delivery.method + "\" not delivered: no active scene object is named \"" +
                             delivery.object + "\"");
            continue;
        }
        std::vector<std::shared_ptr<Component>> receivers;
        for (const auto& component : target->components_)
            if (component->answers(delivery.method)) receivers.push_back(component);
        if (receivers.empty()) {
            base::Console::warning("Message \"" + delivery.method + "\" not delivered: no component of \"" +
                             delivery.object + "\" answers it");
            continue;
        }
        for (const auto& receiver : receivers) {
            if (receiver->destroyed() || receiver->dying_) continue;
            // Looked up again at each receiver, since an earlier handler may have changed what
            // this one answers to.
            const Component::Handler* handler = receiver->findHandler(delivery.method);
            if (!handler) continue;
            const Component::Handler body = *handler;  // the handler may redefine itself
            try {
                body(*receiver, delivery.argument);
            } catch (...) {
                logFailure(*receiver, delivery.method);
            }
        }
    }
}

void Engine::runNextFrame(std::function<void()> task) {
    // The task is stamped with the next frame's number: queued while the count is 7, it becomes
    // due at 8. A task that queues itself again therefore runs once per frame.
    frameTasks_.push_back({clock_.frameCount() + 1, std::move(task)});
}

void Engine::runFrameTasks() {
    const std::uint64_t frame = clock_.frameCount();
    std::vector<FrameTask> due;
    // Due tasks are moved out before any of them runs, because a task may call runNextFrame and
    // grow frameTasks_.
    std::erase_if(frameTasks_, [&](FrameTask& queued) {
        if (queued.frame > frame) return false;
        due.push_back(std::move(queued));
        return true;
    });
    for (FrameTask& queued : due) {
        try {
            queued.task();
        } catch (...) {
            base::Console::error("A task queued for the next frame failed: " + failureText(std::current_exception()));
        }
    }
}

KeyValueStore& Engine::keyValueStore() {
    // Opened on first use, so programs that never ask for it need no data directory. If anything
    // here throws, the pointer stays null and the next call tries again; once the store exists, a
    // changed directory setting has no effect on it.
    if (!keyValueStore_) {
        const std::string& directory = settings_.persistentDataDirectory;
        if (directory.empty())
            throw std::runtime_error("the key-value settings store needs a persistent data directory; none is set");
        std::filesystem::create_directories(directory);
        keyValueStore_ = std::make_unique<KeyValueStore>(
            (std::filesystem::path(directory) / KeyValueStore::FileName).string());
    }
    return *keyValueStore_;
}

void Engine::destroyQueued() {
    Failures failures(Failures::Log);
    // An onDestroy may queue further objects. Each round takes the whole queue and walks its own
    // copy, and the loop repeats until nothing new was queued, so chains of destruction finish
    // within the same frame.
    while (!destroyQueue_.empty()) {
        const auto queue = std::exchange(destroyQueue_, {});
        for (const auto& target : queue) {
            Object* object = target.get();
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
                destroyObjectNow(*sceneObject, failures);
            else if (auto* component = dynamic_cast<Component*>(object))
                destroyComponentNow(*component, failures);
        }
    }
}

void Engine::destroyObjectNow(SceneObject& object, Failures& failures) {
    if (object.dying_ || object.destroyed()) return;
    // Marked before anything else, so that an onDestroy which destroys this same object again
    // returns at once. The order is then own components, children, and last the object itself.
    // Both vectors are copied because each destruction removes entries from the originals.
    object.dying_ = true;
    const auto components = object.components_;
    for (const auto& component : components) destroyComponentNow(*component, failures);
    const auto children = object.children_;
    for (const auto& child : children) destroyObjectNow(*child, failures);
    // Leaves the hierarchy last, so that every onDestroy still sees it in place.
    graveyard_.push_back(object.detach());
    object.transform_->markDestroyed();
    object.markDestroyed();
}

void Engine::destroyComponentNow(Component& component, Failures& failures) {
    if (component.dying_ || component.destroyed()) return;
    component.dying_ = true;
    // Takes the component out of the running steps at once, while its list entries stay until
    // finishFrame.
    component.refreshRunnable();
    if (component.awoken_) {
        try {
            component.onDestroy();
        } catch (...) {
            failures.record(component, "onDestroy");
        }
    }
    // Comes after onDestroy, so that routines and delayed calls which onDestroy itself started are
    // dropped too.
    routines_.stopAll(component);
    delayed_.cancelAll(component);
    // The graveyard keeps the component alive, because the step lists and starting_ still hold raw
    // pointers to it until finishFrame.
    if (SceneObject* owner = component.owner_) graveyard_.push_back(owner->detachComponent(component));
    component.owner_ = nullptr;
    component.markDestroyed();
    listsNeedCompaction_ = true;
}

// The order matters: raw pointers to destroyed components leave the lists first, then waiting
// components join, and only then does the graveyard let go. Releasing earlier would leave the
// lists pointing at freed memory.
void Engine::finishFrame() {
    if (listsNeedCompaction_) {
        std::erase_if(starting_, [](const Component* c) { return c->destroyed(); });
        // Keeps those that still want the step, and notes who left.
        auto leave = [](std::vector<Component*>& list, Component::FrameSteps step) {
            std::erase_if(list, [step](Component* c) {
                if (!c->destroyed() && (c->wantedSteps() & step)) return false;
                c->listedSteps_ &= ~step;
                return true;
            });
        };
        leave(updates_, Component::Updates);
        leave(lateUpdates_, Component::LateUpdates);
        leave(fixedUpdates_, Component::FixedUpdates);
        listsNeedCompaction_ = false;
    }
    // addToLists asks wantedSteps() afresh, so a component that changed its mind again since
    // relist() is not added, and one queued twice is listed once.
    for (const Ref<Component>& relisted : std::exchange(relisted_, {}))
        if (Component* component = relisted.get()) addToLists(*component);
    // Released only now: a component may have destroyed itself during its own step.
    std::exchange(graveyard_, {});
    if (batch_) batch_->finishFrame();
}

}  // namespace engine
