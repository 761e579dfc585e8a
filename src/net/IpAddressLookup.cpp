// IpAddressLookup — lookups on the resolver thread, answers drained in update().
#include "net/IpAddressLookup.h"

#include "base/Log.h"
#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/ScriptCallback.h"

#include <unordered_map>
#include <utility>

namespace Base {
namespace {

// The world's lookup component.
struct Lookup {
    engine::Ref<IpAddressLookup> instance;
};

// The callbacks waiting for their answers, by request id.
struct Waiting {
    static constexpr bool perGeneration = true;
    std::unordered_map<std::uint64_t, IpAddressLookup::Callback> callbacks;
};

Waiting& waiting() { return base::World::current().get<Waiting>(); }

}  // namespace

IpAddressLookup::IpAddressLookup() : keepOpen_(completions_.get_executor()), resolver_(completions_) {}

IpAddressLookup& IpAddressLookup::current() {
    engine::Ref<IpAddressLookup>& instance = base::World::current().get<Lookup>().instance;
    engine::Engine& engine = engine::Engine::current();
    // The engine destroys the holder with everything else when it goes, so
    // a live instance always belongs to the current engine.
    if (IpAddressLookup* live = instance.get()) return *live;
    engine::SceneObject* holder = engine.createObject("KTool.IpAddressLookup");
    holder->markSurvivesSceneLoad();
    IpAddressLookup* lookup = holder->addComponent<IpAddressLookup>();
    instance = lookup;
    return *lookup;
}

void IpAddressLookup::resolve(const std::string& host, Callback callback) {
    const std::uint64_t id = nextId_++;
    waiting().callbacks.emplace(id, std::move(callback));
    // The handler runs only inside completions_.poll(), on the main thread,
    // while this component is alive; it holds nothing but the request.
    resolver_.async_resolve(
        host, "", [this, id, host](const asio::error_code& error, asio::ip::tcp::resolver::results_type results) {
            if (error || results.empty()) finish(id, host, std::nullopt);
            else finish(id, host, results.begin()->endpoint().address().to_string());
        });
}

std::size_t IpAddressLookup::pending() const {
    const Waiting* left = base::World::current().find<Waiting>();
    return left ? left->callbacks.size() : 0;
}

void IpAddressLookup::update() { completions_.poll(); }

void IpAddressLookup::onDestroy() {
    // The world's one lookup component: every callback waiting is its own.
    if (base::World* world = base::World::currentOrNull())
        if (Waiting* left = world->find<Waiting>()) left->callbacks.clear();
}

void IpAddressLookup::finish(std::uint64_t id, const std::string& host, std::optional<std::string> address) {
    auto request = waiting().callbacks.extract(id);
    if (request.empty()) {
        KSFramework::Log::Debug("The DNS answer for \"{0}\" was discarded: its scripts were restarted", host);
        return;
    }
    if (request.mapped())
        lua::callGuarded("The DNS answer", [&] { request.mapped()(std::move(address)); });
}

}  // namespace Base
