// AdvertisingId — the asynchronous advertising-identifier request.  The
// answer comes from the device (Settings::advertisingIdentifier and
// advertisingTrackingEnabled as they are when it is delivered), never inside
// the call that asked: the callback runs on the main thread in the next
// frame of the current engine.  A device without the service answers an
// empty identifier, tracking off and an error text.
#pragma once

#include <functional>
#include <string>

namespace engine {

class AdvertisingId {
public:
    using Callback =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMessage)>;

    // The error text of a device without the service.
    static constexpr const char* UnavailableError = "the advertising identifier is not available on this device";

    AdvertisingId() = delete;

    // Throws std::logic_error when no engine exists, std::invalid_argument
    // for an empty callback.
    static void request(Callback callback);
};

}  // namespace engine
