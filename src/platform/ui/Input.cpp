// Input — path resolution, the reachability check and the touches down.
#include "platform/ui/Input.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayObject.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"

namespace ui {
namespace {

// A hidden object, or one under a hidden parent, is not shown; neither
// takes input, nor does an untouchable one or one under such a parent.
void require(const Object& target, std::string_view path, bool touchable) {
    // Turns UI paths and stage points into clicks, typed text and touch events. Paths that are to
    // take input are looked up from the stage's root and checked through all parents before
    // anything is sent. Press, release, drag, pinch and tap are built from the basic touch steps,
    // which share a map in the current World from touch id to the touched object and its parents.
    // A touch must therefore begin before it can move or end.
    for (const Object* at = &target; at; at = at->parent())
        if (!at->visible || (touchable && !at->touchable))
            throw std::invalid_argument("\"" + std::string(path) + "\" " + (touchable ? "takes no input" : "is not shown") +
                                        ": \"" + at->name() + "\" is " + (at->visible ? "not touchable" : "hidden"));
}

engine::Vector2 middleOf(Object& target) {
    return target.displayObject()->localToGlobal({target.width / 2, target.height / 2});
}

// The object a touch began on and its parents then: moves and the end go to
// the first of them still alive (a virtual list remakes the item under a
// finger as it scrolls).
struct Touch {
    // Innermost object first, so that target() finds the nearest one still alive.
    std::vector<engine::Ref<Object>> chain;

    Object* target() const {
        for (const auto& at : chain)
            if (Object* live = at.get()) return live;
        return nullptr;
    }
};

// The client's touches down, by touch id.
struct TouchesDown {
    std::map<int, Touch> down;
};

std::map<int, Touch>& touches() { return base::World::current().get<TouchesDown>().down; }

std::shared_ptr<InputEvent> inputAt(int touchId, engine::Vector2 at) {
    auto input = std::make_shared<InputEvent>();
    input->x = at.x, input->y = at.y;
    input->touchId = touchId;
    return input;
}

Touch& touchDown(int touchId) {
    const auto found = touches().find(touchId);
    if (found == touches().end()) throw std::invalid_argument("touch " + std::to_string(touchId) + " is not down");
    return found->second;
}

// Each touch moved in five even steps from `from` to `to`.
void moveInSteps(const std::map<int, std::pair<engine::Vector2, engine::Vector2>>& paths) {
    // Step 1 gives t = 0.2 and step 5 gives t = 1: a path from x 0 to 100 sends 20, 40, 60, 80 and
    // 100. The starting point is left out because touchBegin has sent it.
    constexpr int steps = 5;
    // The steps are the outer loop so that several touches advance together, as the two of a pinch
    // must.
    for (int step = 1; step <= steps; ++step)
        for (const auto& [touchId, path] : paths) {
            const float t = static_cast<float>(step) / steps;
            Input::touchMove(touchId, path.first + (path.second - path.first) * t);
        }
}

}  // namespace

Object& Input::find(std::string_view path) {
    Object* found = Stage::instance().root().findPath(path);
    if (!found) throw std::invalid_argument("no UI object at \"" + std::string(path) + "\"");
    return *found;
}

Object& Input::reachable(std::string_view path) {
    Object& target = find(path);
    require(target, path, true);
    return target;
}

Object& Input::shown(std::string_view path) {
    Object& target = find(path);
    require(target, path, false);
    return target;
}

void Input::click(std::string_view path) { reachable(path).click(); }

void Input::type(std::string_view path, const std::string& text) {
    Object& target = find(path);
    auto* input = dynamic_cast<TextInput*>(&target);
    if (!input) throw std::invalid_argument("\"" + std::string(path) + "\" is a " + target.kind() + ", not a text input");
    // Checked after the kind, so a path to something other than a text input is reported as that
    // even when the object is hidden.
    require(target, path, true);
    input->type(text);
}

void Input::touchBegin(Object& target, int touchId, engine::Vector2 at) {
    if (touches().contains(touchId)) throw std::invalid_argument("touch " + std::to_string(touchId) + " is down already");
    Touch touch;
    // Inside this loop at is the object and hides the parameter; the event below uses the point
    // again.
    for (Object* at = &target; at; at = at->parent()) touch.chain.emplace_back(at);
    // Recorded before the event goes out, so a TouchBegin listener can already move or end this
    // touch.
    touches()[touchId] = std::move(touch);
    target.bubbleEvent(events::TouchBegin, {}, inputAt(touchId, at));
}

void Input::touchMove(int touchId, engine::Vector2 at) {
    // With nobody in the chain left alive the move is dropped quietly; only an id that is not down
    // throws.
    if (Object* target = touchDown(touchId).target()) target->bubbleEvent(events::TouchMove, {}, inputAt(touchId, at));
}

void Input::touchEnd(int touchId, engine::Vector2 at) {
    // The target has to be found before the erase, which destroys the chain. The erase in turn
    // comes before the event, so a TouchEnd listener may begin a touch with the same id.
    const engine::Ref<Object> target(touchDown(touchId).target());
    touches().erase(touchId);
    if (Object* live = target.get()) live->bubbleEvent(events::TouchEnd, {}, inputAt(touchId, at));
}

void Input::clearTouches() { touches().clear(); }

void Input::press(std::string_view path, int touchId) {
    Object& target = reachable(path);
    touchBegin(target, touchId, middleOf(target));
}

void Input::release(std::string_view path, int touchId) {
    Object& target = reachable(path);
    // The path gives only the point of release. The event goes to the object the touch began on,
    // even if that is another one.
    touchEnd(touchId, middleOf(target));
}

void Input::drag(std::string_view path, float dx, float dy) {
    Object& target = reachable(path);
    // Both points are fixed before the first event, so a target that follows the touch does not
    // shift them.
    const engine::Vector2 from = middleOf(target), to = from + engine::Vector2{dx, dy};
    touchBegin(target, 0, from);
    moveInSteps({{0, {from, to}}});
    touchEnd(0, to);
}

void Input::pinch(std::string_view path, float scale) {
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(scale > 0) || !std::isfinite(scale))
        throw std::invalid_argument("a pinch scales by a positive number, not " + std::to_string(scale));
    Object& target = reachable(path);
    const engine::Vector2 middle = middleOf(target), half{50, 0};
    touchBegin(target, 0, middle - half);
    touchBegin(target, 1, middle + half);
    // With scale 2 the touches start 50 units either side of the middle and end 100 either side,
    // so their distance goes from 100 to 200.
    moveInSteps({{0, {middle - half, middle - half * scale}}, {1, {middle + half, middle + half * scale}}});
    touchEnd(0, middle - half * scale);
    touchEnd(1, middle + half * scale);
}

void Input::tap(float x, float y) {
    const engine::Vector2 at{x, y};
    Root& root = Stage::instance().root();
    Object* hit = static_cast<Container&>(*root.displayObject()).hitTestAt(at);
    if (!hit || hit == &root)
        throw std::invalid_argument("no UI object takes touches at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    // Touch listeners may dispose of the object that was hit, so the search for a click taker
    // starts from this reference and not from hit.
    const engine::Ref<Object> target(hit);
    touchBegin(*hit, 0, at);
    touchEnd(0, at);
    for (Object* taker = target.get(); taker; taker = taker->parent())
        if (dynamic_cast<Button*>(taker) || taker->hasEventListeners(events::Click)) {
            // Only the nearest taker is clicked. A tap that finds none is no error, since its
            // touch was delivered.
            taker->click();
            return;
        }
}

void Input::focus(bool hasFocus) { engine::Engine::current().setFocus(hasFocus); }

void Input::pause(bool paused) { engine::Engine::current().setPaused(paused); }

void Input::key(std::string_view name) {
    if (name != "escape") throw std::invalid_argument("\"" + std::string(name) + "\" is not a key (escape)");
    engine::Engine::current().pressKey(engine::EscapeKey);
}

}  // namespace ui
