// Util — the advertising identifier, multi-touch, sprites and materials.
#include "util/Util.h"

#include "platform/engine/AdvertisingId.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/lua/ScriptCallback.h"

#include <stdexcept>

namespace KSFramework {

// Passes the advertising identifier to a replaceable hook, switches multi-touch, and builds
// sprites and materials from raw engine pointers. The hook is looked up when the answer arrives,
// not when the request is made, so one installed in between still receives it, and without one the
// answer is dropped. The two factories throw on a null or destroyed input and return a new object
// that the caller shares.
void Util::GetDeviceAdId() {
    engine::AdvertisingId::request([](const std::string& advertisingId, bool, const std::string&) {
        const auto received = state().AdIdReceived;  // a copy: the call may replace the hook
        if (received)
            lua::callGuarded("The advertising-id answer", [&] { received(advertisingId); });
    });
}

void Util::SetMultiTouchEnabled(bool value) { engine::Engine::current().settings().multiTouchEnabled = value; }

std::shared_ptr<engine::Sprite> Util::SpriteCreate(engine::Texture2D* texture, engine::Rect rect,
                                                   engine::Vector2 pivot) {
    // The raw pointer is turned into shared ownership for the sprite to hold; a texture no shared
    // pointer owns gives null and is refused like a missing one.
    auto owned = texture ? std::static_pointer_cast<engine::Texture2D>(texture->weak_from_this().lock()) : nullptr;
    if (!owned || owned->destroyed()) throw std::invalid_argument("SpriteCreate: no texture");
    // Written so that NaN fails as well.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                        rect.x + rect.width <= static_cast<float>(owned->width()) &&
                        rect.y + rect.height <= static_cast<float>(owned->height());
    // Touching the edge is allowed: on a texture 256 wide, x 200 with width 56 reaches 256 and
    // passes, width 57 throws. Empty rectangles pass too.
    if (!inside)
        throw std::invalid_argument("SpriteCreate: the rectangle (" + std::to_string(rect.x) + ", " +
                                    std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
                                    std::to_string(rect.height) + ") is not inside the texture of " +
                                    std::to_string(owned->width()) + " x " + std::to_string(owned->height()));
    auto sprite = std::make_shared<engine::Sprite>("", "", std::move(owned), rect);
    sprite->pivot = pivot;
    return sprite;
}

std::shared_ptr<engine::Material> Util::GetNewMat(engine::Material* mat) {
    if (!mat || mat->destroyed()) throw std::invalid_argument("GetNewMat: no material");
    auto copy = std::make_shared<engine::Material>(mat->name());
    // Beyond the name, just these two properties carry over.
    copy->shader = mat->shader;
    copy->renderQueue = mat->renderQueue;
    return copy;
}

}  // namespace KSFramework
