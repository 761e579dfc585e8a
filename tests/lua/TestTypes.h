// TestTypes — small host classes the binding tests register: a plain object,
// an engine object hierarchy, and a class of statics.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/lua/Env.h"
#include "platform/lua/Value.h"

namespace fixtures {

// A plain host object: shared, counted so tests can see who owns it.
struct Counter : std::enable_shared_from_this<Counter> {
    static inline int alive = 0;
    Counter() { ++alive; }
    explicit Counter(int start) : value(start) { ++alive; }
    Counter(const Counter& other) : std::enable_shared_from_this<Counter>(), value(other.value), label(other.label) {
        ++alive;
    }
    ~Counter() { --alive; }

    int add(int amount) { return value += amount; }
    int get() const { return value; }
    void set(int v) { value = v; }
    // A write hook for `value`: records what it finds there.
    void valueWritten() { seenByHook.push_back(value); }

    int value = 0;
    std::string label;
    std::vector<int> seenByHook;
};

// A plain hierarchy whose base is not the first subobject, so using a Player
// as a Named needs a pointer adjustment.
struct Named {
    std::string name = "anonymous";
    std::string hello() const { return "hello " + name; }
};
struct Player : std::enable_shared_from_this<Player>, Named {
    int level = 1;
};

// Engine objects: owned by the engine (the test), watched by Lua.
class Node : public engine::Object {
public:
    using engine::Object::Object;
    void destroy() { markDestroyed(); }
    std::string describe() const { return "node " + name(); }
    int depth = 1;
};

class Sprite : public Node {
public:
    using Node::Node;
    std::string image = "default.png";
};

// Statics a script may replace; host code reads them directly.
struct Settings {
    static inline bool EditorEnableHotUpdate = false;
    static inline std::string StageFileName = "stage";
    static inline std::shared_ptr<Counter> Instance;
    static inline Node* Focus = nullptr;
};

// The first result of a chunk.
inline lua::Value eval(lua::Env& env, const std::string& chunk) {
    const auto results = env.run(chunk, "test");
    return results.empty() ? lua::Value() : results[0];
}

}  // namespace fixtures
