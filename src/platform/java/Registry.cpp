// Registry — the simulated Java side of each client world.
#include "platform/java/Registry.h"

#include "platform/java/JavaError.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "base/World.h"

namespace java {
namespace {

// Numbers the Java sides of all worlds, so that a handle of one is never
// taken for a handle of another.
std::atomic<std::uint64_t> nextSide{1};

}  // namespace

struct Registry::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    std::map<std::string, std::shared_ptr<ClassDef>, std::less<>> classes;
    std::vector<Call> calls;
    Registry::Messenger messenger;
    Registry::CallListener listener;
    std::map<std::string, Value, std::less<>> answers;
    std::map<std::string, std::size_t, std::less<>> openHandles;
    // Every object made, so that the end of the side can break cycles among
    // their fields (Java objects may refer to each other; shared ownership
    // alone would keep such rings alive forever).  Pruned of dead entries as
    // it grows.
    std::vector<std::weak_ptr<Instance>> objects;
    std::size_t pruneAt = 64;
    const std::uint64_t side = nextSide++;
    std::uint64_t nextObjectId = 1;
};

Registry::State::~State() {
    // Members may hold objects whose class is their own (a singleton in a
    // static field) and objects may hold each other: clearing members and
    // fields first breaks such cycles.
    for (auto& [name, def] : classes) def->clear();
    for (const auto& object : objects)
        if (auto alive = object.lock()) clearFields(*alive);
}

Registry::State& Registry::state() { return base::World::current().get<State>(); }

Registry::State* Registry::currentState() noexcept {
    base::World* world = base::World::currentOrNull();
    return world ? world->find<State>() : nullptr;
}

ClassDef& Registry::define(std::string_view className) {
    std::string name = javaClassName(className);
    auto& classes = state().classes;
    auto it = classes.find(name);
    if (it == classes.end()) {
        auto def = std::make_shared<ClassDef>(name);
        it = classes.emplace(std::move(name), std::move(def)).first;
    }
    return *it->second;
}

std::shared_ptr<ClassDef> Registry::find(std::string_view className) {
    std::string name(className);
    std::replace(name.begin(), name.end(), '/', '.');
    const auto& classes = state().classes;
    const auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}

std::shared_ptr<Instance> Registry::newInstance(std::string_view className) {
    auto def = find(className);
    if (!def) throw JavaError(JavaError::Kind::NoClass, "Java class not found: " + std::string(className));
    State& s = state();
    std::shared_ptr<Instance> instance(new Instance(std::move(def), s.nextObjectId++));
    if (s.objects.size() >= s.pruneAt) {
        std::erase_if(s.objects, [](const auto& object) { return object.expired(); });
        s.pruneAt = std::max<std::size_t>(64, 2 * s.objects.size());
    }
    s.objects.push_back(instance);
    return instance;
}

std::vector<Call> Registry::calls() { return state().calls; }

std::vector<Call> Registry::callsTo(std::string_view name) {
    std::vector<Call> matching;
    for (const Call& call : state().calls)
        if (call.name == name) matching.push_back(call);
    return matching;
}

void Registry::clearCalls() { state().calls.clear(); }

void Registry::setCallListener(CallListener listener) { state().listener = std::move(listener); }

void Registry::setAnswer(std::string_view method, Value answer) {
    bool named = false;
    for (const auto& [name, def] : state().classes) {
        for (const JavaType& result : def->resultTypes(method)) {
            if (result.kind() == Type::Void) continue;
            named = true;
            if (!answer.isVoid() && result.accepts(answer.type())) {
                state().answers.insert_or_assign(std::string(method), std::move(answer));
                return;
            }
        }
    }
    if (!named)
        throw JavaError(JavaError::Kind::NoMember,
                        "no simulated Java class has a method " + std::string(method) + " that answers a value");
    throw JavaError(JavaError::Kind::WrongType, "the Java method " + std::string(method) + " cannot answer " +
                                                    answer.toString() + ": it returns another type");
}

Value Registry::answerOr(std::string_view method, Value fallback) {
    const auto& answers = state().answers;
    const auto it = answers.find(method);
    return it == answers.end() ? fallback : it->second;
}

void Registry::setMessenger(Messenger messenger) { state().messenger = std::move(messenger); }

void Registry::sendMessage(const std::string& object, const std::string& method, const std::string& arg) {
    // A copy: the delivery may install another messenger or reset the side.
    const Messenger messenger = state().messenger;
    if (!messenger)
        throw JavaError(JavaError::Kind::NoMessenger, "no host messenger installed for the Java call " + object +
                                                          "." + method + "(\"" + arg + "\")");
    messenger(object, method, arg);
}

std::size_t Registry::openHandles(std::string_view className) {
    const auto& open = state().openHandles;
    const auto it = open.find(className);
    return it == open.end() ? 0 : it->second;
}

void Registry::record(Call call) {
    State& s = state();
    s.calls.push_back(std::move(call));
    if (s.listener) s.listener(s.calls.back());
}

std::uint64_t Registry::side() { return state().side; }

std::uint64_t Registry::currentSide() noexcept {
    const State* s = currentState();
    return s ? s->side : 0;
}

void Registry::clearFields(Instance& object) noexcept { object.clearFields(); }

void Registry::retain(const std::string& className) { ++state().openHandles[className]; }

void Registry::drop(const std::string& className, std::uint64_t side) noexcept {
    // A handle released after its world's Java side ended, or in another
    // world, has nothing left to count.
    State* s = currentState();
    if (!s || s->side != side) return;
    const auto it = s->openHandles.find(className);
    if (it != s->openHandles.end() && it->second > 0 && --it->second == 0) s->openHandles.erase(it);
}

}  // namespace java
