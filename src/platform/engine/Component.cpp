// Component — naming, routines and delayed calls of a component.
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace engine {

// Carries out a component's copying, naming, routines and delayed calls, mostly by forwarding to
// the engine reached through its owner. Calls that start something go through engineFor(), which
// throws when there is no usable engine; calls that stop or query something do nothing or return
// false instead. The copy constructor takes over the step masks and the two tables of named
// functions, while owner, enrollment and state flags start from their defaults. The copied
// functions receive the component as an argument, so they act on the copy.
Component::Component(const Component& other)
    : Object(),
      frameSteps_(other.frameSteps_),
      disabledSteps_(other.disabledSteps_),
      operations_(other.operations_),
      handlers_(other.handlers_) {}

void Component::enableFrameSteps(unsigned steps, bool enabled) {
    // Works on bits: with nothing disabled, switching off Updates and LateUpdates gives 3, and
    // switching Updates back on leaves 2. frameSteps_ stays untouched, so a step the class does
    // not override cannot be enabled here.
    disabledSteps_ = enabled ? disabledSteps_ & ~steps : disabledSteps_ | steps;
    refreshRunnable();
    if (owner_ && owner_->engine()) owner_->engine()->relist(*this);
}

// Needs an owner but no engine, so it also works on a template's component.
Transform& Component::transform() const {
    if (!owner_) throw std::logic_error(typeName() + " is destroyed and has no transform");
    return owner_->transform();
}

Engine& Component::engine() const { return engineFor("reach the engine from"); }

std::string Component::typeName() const {
    // typeid of the object gives its most derived class, not Component. The demangled text is
    // allocated with malloc, hence the free deleter; if demangling fails, the raw name is
    // returned.
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::shared_ptr<Component> Component::clone() const {
    throw std::logic_error(typeName() + " cannot be copied: it does not override clone()");
}

RoutineHandle Component::startRoutine(Routine&& routine) {
    return engineFor("start a routine on").routines_.start(*this, routine);
}

void Component::stopRoutine(const RoutineHandle& routine) {
    if (owner_ && owner_->engine()) owner_->engine()->routines_.stop(*this, routine);
}

void Component::invoke(std::string_view operation, double seconds) {
    // The name is looked up before the engine, so an unknown name is reported as such even on a
    // template.
    const Operation* body = findOperation(operation);
    if (!body)
        throw std::invalid_argument(typeName() + " has no operation named \"" + std::string(operation) + "\"");
    Engine& engine = engineFor("invoke an operation of");
    // The deadline is absolute game time in ticks: at tick 2,000,000,000 a delay of 0.5 s is due
    // at 2,500,000,000.
    const std::int64_t due = engine.clock_.ticks() + Clock::delayTicks(seconds);
    engine.delayed_.schedule(*this, std::string(operation), *body, due);
}

void Component::cancelInvoke(std::string_view operation) {
    if (owner_ && owner_->engine()) owner_->engine()->delayed_.cancel(*this, operation);
}

void Component::cancelInvoke() {
    if (owner_ && owner_->engine()) owner_->engine()->delayed_.cancelAll(*this);
}

bool Component::isInvoking(std::string_view operation) const {
    return owner_ && owner_->engine() && owner_->engine()->delayed_.pending(*this, operation);
}

// Defining a name again replaces its body in place, so names stay unique and the latest definition
// wins, for instance a derived constructor's over its base's.
void Component::setOperation(std::string name, Operation body) {
    for (auto& named : operations_)
        if (named.name == name) {
            named.body = std::move(body);
            return;
        }
    operations_.push_back({std::move(name), std::move(body)});
}

void Component::setHandler(std::string method, Handler body) {
    for (auto& named : handlers_)
        if (named.name == method) {
            named.body = std::move(body);
            return;
        }
    handlers_.push_back({std::move(method), std::move(body)});
}

// The pointer leads into operations_ and may dangle after the next setOperation().
const Component::Operation* Component::findOperation(std::string_view name) const {
    const auto found = std::find_if(operations_.begin(), operations_.end(),
                                    [name](const auto& named) { return named.name == name; });
    return found == operations_.end() ? nullptr : &found->body;
}

const Component::Handler* Component::findHandler(std::string_view method) const {
    const auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                    [method](const auto& named) { return named.name == method; });
    return found == handlers_.end() ? nullptr : &found->body;
}

Engine& Component::engineFor(std::string_view action) const {
    // The owner is tested here before it is dereferenced below. A component marked dying is
    // refused even while it still has an owner.
    if (destroyed() || dying_ || !owner_)
        throw std::logic_error("cannot " + std::string(action) + " " + typeName() + ": it is destroyed");
    if (!owner_->engine())
        throw std::logic_error("cannot " + std::string(action) + " " + typeName() + ": it belongs to a template");
    return *owner_->engine();
}

}  // namespace engine
