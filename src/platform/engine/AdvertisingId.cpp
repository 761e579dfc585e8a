// AdvertisingId — answers from the current engine's settings in its next frame.
#include "platform/engine/AdvertisingId.h"

#include "platform/engine/Engine.h"

#include <stdexcept>
#include <utility>

namespace engine {

// Refuses an empty callback at once, then queues the answer on the current engine; the settings
// are read when the queued call runs, not here.
void AdvertisingId::request(Callback callback) {
    if (!callback) throw std::invalid_argument("AdvertisingId::request needs a callback");
    Engine& engine = Engine::current();
    // The callback moves into the lambda because the parameter is gone by then.
    engine.runNextFrame([&engine, callback = std::move(callback)] {
        const Settings& device = engine.settings();
        if (device.advertisingIdentifier.empty())
            callback("", false, UnavailableError);
        else
            callback(device.advertisingIdentifier, device.advertisingTrackingEnabled, "");
    });
}

}  // namespace engine
