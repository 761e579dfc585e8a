// LongPressGesture — a touch held on its host: after `trigger` seconds of
// game time it sends onBegin and onAction on itself, then onAction every
// `interval` seconds until the touch ends (only once with `once`), and
// onEnd when the touch ends.  A touch that moves farther than
// `holdRangeRadius` from where it began is no long press.  Timed by the
// stage's timers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/EventDispatcher.h"

namespace ui {

class Object;
class EventContext;

class LongPressGesture : public std::enable_shared_from_this<LongPressGesture>, public EventDispatcher {
public:
    // Listens to the host's touches; throws std::invalid_argument without one.
    static std::shared_ptr<LongPressGesture> attach(Object& host);
    ~LongPressGesture() override;

    float trigger = 1.5f;
    float interval = 1.0f;
    bool once = false;
    float holdRangeRadius = 50;

    Object* host() const noexcept { return host_.get(); }
    // Stops listening to the host.
    void dispose();

private:
    explicit LongPressGesture(Object& host) : host_(&host) {}
    void began(const EventContext& context);
    void moved(const EventContext& context);
    void ended();
    void fire(const char* type);
    void stopTimer();

    engine::Ref<Object> host_;
    std::uint64_t listeners_[3] = {};
    std::uint64_t timer_ = 0;
    bool pressing_ = false, started_ = false;
    int touch_ = -1;
    float startX_ = 0, startY_ = 0;
};

}  // namespace ui
