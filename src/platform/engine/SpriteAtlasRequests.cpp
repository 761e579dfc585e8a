// SpriteAtlasRequests — the subscribed handlers.
#include "platform/engine/SpriteAtlasRequests.h"

#include "base/World.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Keeps one process-wide list of atlas handlers and passes each named request to them in turn.
// Subscribing yields the token that later removes the entry. The list has no lock, so calls must
// not overlap across threads.
struct Subscription {
    std::size_t token;
    SpriteAtlasRequests::Handler handler;
};

// The handlers of a client world.
struct Handlers {
    std::vector<Subscription> subscribed;
    std::size_t nextToken = 1;
};

Handlers& handlers() { return base::World::current().get<Handlers>(); }

}  // namespace

std::size_t SpriteAtlasRequests::subscribe(Handler handler) {
    auto& all = handlers();
    // Tokens count up from 1 and are not reused after an unsubscribe, so an old token does not
    // match a newer handler.
    const std::size_t token = all.nextToken++;
    all.subscribed.push_back({token, std::move(handler)});
    return token;
}

void SpriteAtlasRequests::unsubscribe(std::size_t token) {
    std::erase_if(handlers().subscribed, [token](const Subscription& s) { return s.token == token; });
}

bool SpriteAtlasRequests::request(const std::string& atlasName, const Deliver& deliver) {
    // A copy: a handler may subscribe or unsubscribe while it runs.
    const auto subscribed = handlers().subscribed;
    for (const auto& subscription : subscribed) subscription.handler(atlasName, deliver);
    // True means that handlers were asked, not that one delivered an atlas.
    return !subscribed.empty();
}

}  // namespace engine
