// PinchGesture — two touches on its host moving apart or together: once
// both are down and one moves it sends onBegin, then onAction at each move
// with `scale` (the distance between them over the distance when the
// second went down) and `delta` (the change of scale since the last
// action), and onEnd when one of them ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"
#include "platform/ui/EventDispatcher.h"

namespace ui {

class Object;
class EventContext;

class PinchGesture : public std::enable_shared_from_this<PinchGesture>, public EventDispatcher {
public:
    // Listens to the host's touches; throws std::invalid_argument without one.
    static std::shared_ptr<PinchGesture> attach(Object& host);
    ~PinchGesture() override;

    float scale() const noexcept { return scale_; }
    float delta() const noexcept { return delta_; }
    Object* host() const noexcept { return host_.get(); }
    void dispose();

private:
    explicit PinchGesture(Object& host) : host_(&host) {}
    void began(const EventContext& context);
    void moved(const EventContext& context);
    void ended(const EventContext& context);
    float distance() const;
    void fire(const char* type);

    engine::Ref<Object> host_;
    std::uint64_t listeners_[3] = {};
    std::map<int, engine::Vector2> touches_;
    float startDistance_ = 0;
    float scale_ = 1, delta_ = 0;
    bool pinching_ = false;
};

}  // namespace ui
