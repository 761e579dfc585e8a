// IpAddressLookup — lookups on the resolver thread, answers drained in update().
#include "net/IpAddressLookup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <utility>

namespace Base {

IpAddressLookup::IpAddressLookup() : keepOpen_(completions_.get_executor()), resolver_(completions_) {}

IpAddressLookup& IpAddressLookup::current() {
    // Main thread only, like the engine it refers to.
    static engine::Ref<IpAddressLookup> instance;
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
    waiting_.emplace(id, std::move(callback));
    // The handler runs only inside completions_.poll(), on the main thread,
    // while this component is alive; it holds nothing but the request id.
    resolver_.async_resolve(host, "",
                            [this, id](const asio::error_code& error, asio::ip::tcp::resolver::results_type results) {
                                if (error || results.empty()) finish(id, std::nullopt);
                                else finish(id, results.begin()->endpoint().address().to_string());
                            });
}

void IpAddressLookup::update() { completions_.poll(); }

void IpAddressLookup::finish(std::uint64_t id, std::optional<std::string> address) {
    auto request = waiting_.extract(id);
    if (!request.empty() && request.mapped()) request.mapped()(std::move(address));
}

}  // namespace Base
