// IpAddressLookup — host-name lookups whose answers reach their callbacks on
// the main thread.  The lookup itself runs on the resolver's own thread; its
// completion then waits in this component's queue (an io_context that only
// this component runs) until update() drains it in a frame.  Callbacks, which
// may hold script functions, are therefore kept, called and dropped on the
// main thread only, each call a guarded script callback (lua::callGuarded).
// A callback belongs to the script generation that asked: when the scripts
// restart (or the client world ends) the callbacks still waiting go with
// them, and an answer that arrives later is discarded with a debug line.
// Lookups still running when the component goes away are abandoned, their
// callbacks dropped unheard.
//
// One instance per client world, made on first use on a scene object of its
// own that survives scene changes.
#pragma once

#include "platform/engine/Component.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Base {

class IpAddressLookup final : public engine::Component {
public:
    using Callback = std::function<void(std::optional<std::string>)>;

    IpAddressLookup();

    // The lookup component of the current world (Engine::current() throws
    // when it has no engine).
    static IpAddressLookup& current();

    // Looks `host` up; in a later frame `callback` gets the first address
    // found in text form, or null when the lookup fails or finds none.
    void resolve(const std::string& host, Callback callback);
    // Lookups of the running script generation whose callback has not been
    // called yet.
    std::size_t pending() const;

protected:
    void update() override;
    void onDestroy() override;

private:
    void finish(std::uint64_t id, const std::string& host, std::optional<std::string> address);

    // Declared first so that it goes last: the resolver and the handlers
    // still queued in it must be gone before it is.
    asio::io_context completions_;
    asio::executor_work_guard<asio::io_context::executor_type> keepOpen_;
    asio::ip::tcp::resolver resolver_;
    // Across generations, so that an old answer never meets a new callback.
    std::uint64_t nextId_ = 0;
};

}  // namespace Base
