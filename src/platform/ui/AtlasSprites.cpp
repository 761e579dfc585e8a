// AtlasSprites — the atlases delivered, and the wants waiting for one.
#include "platform/ui/AtlasSprites.h"

#include <map>
#include <utility>
#include <vector>

#include "base/Console.h"
#include "base/World.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteAtlasRequests.h"

namespace ui {
namespace {

// Finds sprites by atlas and name, asking for an atlas once and queueing the wants that come in
// meanwhile. get serves a held atlas directly; otherwise it queues the want, and the first want
// sends the request. deliver then empties that queue through hand, with the atlas or with null.
struct Want {
    std::string sprite;
    AtlasSprites::Use use;
};

struct Atlases {
    static constexpr bool perGeneration = true;
    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> held;
    std::map<std::string, std::vector<Want>> waiting;
};

Atlases& atlases() { return base::World::current().get<Atlases>(); }

void hand(const std::string& atlasName, const engine::SpriteAtlas* atlas, const Want& want) {
    std::shared_ptr<engine::Sprite> sprite = atlas ? atlas->getSprite(want.sprite) : nullptr;
    if (!sprite)
        base::Console::warning(atlas ? "the sprite atlas \"" + atlasName + "\" has no sprite \"" + want.sprite + "\""
                                     : "the sprite atlas \"" + atlasName + "\" could not be had for its sprite \"" +
                                           want.sprite + "\"");
    // Runs in every case, so a caller gets its answer even when the sprite is null.
    want.use(sprite);
}

// Hands the atlas (or null) to every want waiting for it.
void deliver(const std::string& atlasName, const std::shared_ptr<engine::SpriteAtlas>& atlas) {
    Atlases& all = atlases();
    const auto waiting = all.waiting.find(atlasName);
    if (waiting == all.waiting.end()) return;  // delivered twice: the first one counted
    const std::vector<Want> wants = std::move(waiting->second);
    // The queue is taken out before any want is served, as a callback may call get for the same
    // atlas and change the map.
    all.waiting.erase(waiting);
    // Held before the wants are served, so a nested get finds it. A null is not kept, and a later
    // get asks again.
    if (atlas) all.held[atlasName] = atlas;
    for (const Want& want : wants) hand(atlasName, atlas.get(), want);
}

}  // namespace

void AtlasSprites::get(const std::string& atlasName, const std::string& spriteName, Use use) {
    Atlases& all = atlases();
    if (const auto held = all.held.find(atlasName); held != all.held.end()) {
        hand(atlasName, held->second.get(), {spriteName, std::move(use)});
        return;
    }
    auto [waiting, first] = all.waiting.try_emplace(atlasName);
    // Queued before the request is made, so an atlas delivered during the request call already
    // finds this want.
    waiting->second.push_back({spriteName, std::move(use)});
    if (!first) return;
    bool answered = false;
    try {
        answered = engine::SpriteAtlasRequests::request(
            atlasName, [atlasName](const std::shared_ptr<engine::SpriteAtlas>& atlas) { deliver(atlasName, atlas); });
    } catch (const std::exception& error) {
        base::Console::error(std::string("the sprite atlas request failed: ") + error.what());
        answered = false;
    }
    // Answers the queued wants with null. If the atlas was delivered before the request failed,
    // the queue is gone and this does nothing.
    if (!answered) deliver(atlasName, nullptr);
}

}  // namespace ui
