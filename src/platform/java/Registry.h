// Registry — the simulated Java side of a client world: the classes defined
// in C++, the record of every call made on them, the open handle count, and
// the messenger through which Java code calls back into the host.
//
// Tests, and host code that stands in for the platform's Java side, define
// classes with define(); host code reaches them through Class and Object
// handles; tests read calls() to see what the host asked of Java, with every
// argument's Java type.  Each world has a Java side of its own, empty when
// it starts; a handle is valid only in the world it was made in.
//
// Answers are programmable by method name: setAnswer() makes every method of
// that name answer the value from then on, and the simulated classes ask
// answerOr() for it (with their own default answer).
//
// Calls from Java into the host are call-by-name deliveries: a scene object
// name, a method name and one string.  Simulated classes make them with
// sendMessage(); it is the host's job to install a messenger that hands them
// to the engine's delivery to named scene objects (which runs them on the
// world's thread).  Like everything that touches the host, the registry is
// used from the world's thread only.
#pragma once

#include "platform/java/Call.h"
#include "platform/java/ClassDef.h"
#include "platform/java/Instance.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace java {

class Registry {
public:
    using CallListener = std::function<void(const Call&)>;
    using Messenger =
        std::function<void(const std::string& object, const std::string& method, const std::string& arg)>;

    // The class of that name, defined empty on first use; dotted or slashed
    // names ("android.os.Build$VERSION", "android/os/Build$VERSION").
    static ClassDef& define(std::string_view className);
    // The defined class, or null.
    static std::shared_ptr<ClassDef> find(std::string_view className);
    // A new object of a defined class, its fields at their initial values and
    // no constructor run (nothing is recorded): for static fields and for
    // results of simulated methods.
    static std::shared_ptr<Instance> newInstance(std::string_view className);

    // Every call, construction and field read since the world started or clearCalls.
    static std::vector<Call> calls();
    // Those of them on members of this name.
    static std::vector<Call> callsTo(std::string_view name);
    static void clearCalls();
    // Sees every call as it is recorded (before the member runs).
    static void setCallListener(CallListener listener);

    // Programs the answer of the methods named `method`.  JavaError(NoMember)
    // when no defined class has a method of that name with a result, and
    // JavaError(WrongType) when none of them returns the value's type.
    static void setAnswer(std::string_view method, Value answer);
    // The programmed answer for `method`, else `fallback`.
    static Value answerOr(std::string_view method, Value fallback);

    static void setMessenger(Messenger messenger);
    // Delivers a call from Java to the host; JavaError(NoMessenger) when no
    // messenger is installed, so that no callback is lost unnoticed.
    static void sendMessage(const std::string& object, const std::string& method, const std::string& arg);

    // Class and object handles to this class the host has not released.
    static std::size_t openHandles(std::string_view className);

private:
    friend class ClassDef;
    friend class Handle;

    // The Java side of a client world.
    struct State;
    static State& state();
    // The side of the world this thread runs, if it has one; never makes one.
    static State* currentState() noexcept;

    static void record(Call call);
    // The number of this world's Java side, unique in the process; 0 when
    // the thread runs no world or the world has no Java side (now).
    static std::uint64_t side();
    static std::uint64_t currentSide() noexcept;
    static void retain(const std::string& className);
    static void drop(const std::string& className, std::uint64_t side) noexcept;
    static void clearFields(Instance& object) noexcept;
};

}  // namespace java
