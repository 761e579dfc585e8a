// TouchTest — headless touches on the stage: they bubble up the tree, find
// objects at stage points through scrolling and scale, hold long presses,
// pinch, and drag scroll panes and virtual lists; a table of touch steps
// per gesture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayObject.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputScript.h"
#include "platform/ui/List.h"
#include "platform/ui/LongPressGesture.h"
#include "platform/ui/PinchGesture.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Stage.h"

namespace {

using TouchTest = UiKitFixture;

// A component of `width` x `height` at (x, y) on the stage's root.
std::shared_ptr<ui::Component> onRoot(const std::string& name, float x, float y, float width, float height) {
    auto component = std::make_shared<ui::Component>();
    component->setName(name);
    component->setXY(x, y);
    component->setSize(width, height);
    // The root holds the component under its name, which is how the path-based calls such as
    // press("Panel/box/dot") reach it later.
    ui::Stage::instance().root().addChild(component);
    return component;
}

// The point is local to the parent, so a test has to add up the parents' offsets, scale and
// scrolling to get the stage point. Without a type argument the child is a Graph.
template <class T = ui::Graph>
std::shared_ptr<T> childOf(ui::Component& parent, const std::string& name, float x, float y, float w, float h) {
    auto child = std::make_shared<T>();
    child->setName(name);
    child->setXY(x, y);
    child->setSize(w, h);
    parent.addChild(child);
    return child;
}

// One touch step at a stage point; a begin lands on the host.
struct Step {
    // Unscoped, so a test that writes `using enum Step::Kind` can list bare Begin, Move and End in
    // its tables.
    enum Kind { Begin, Move, End } kind;
    int touch;
    float x, y;
};

// A begin names its host, so no search for an object at the point is involved. Moves and ends
// carry just the touch number and rely on the begin that came before them, which makes the order
// of the steps matter.
void run(ui::Object& host, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.kind == Step::Begin) ui::Input::touchBegin(host, step.touch, {step.x, step.y});
        if (step.kind == Step::Move) ui::Input::touchMove(step.touch, {step.x, step.y});
        if (step.kind == Step::End) ui::Input::touchEnd(step.touch, {step.x, step.y});
    }
}

TEST_F(TouchTest, TouchesBubbleUpUntilAListenerStopsThem) {
    auto panel = onRoot("Panel", 0, 0, 400, 400);
    auto box = childOf<ui::Component>(*panel, "box", 10, 10, 100, 100);
    auto dot = childOf(*box, "dot", 0, 0, 10, 10);
    std::vector<std::string> seen;
    // The listeners keep raw pointers and a reference to `seen`, which hold because the objects
    // and the vector are locals of the whole test.
    for (ui::Object* at : {static_cast<ui::Object*>(dot.get()), static_cast<ui::Object*>(box.get()),
                           static_cast<ui::Object*>(panel.get())})
        at->listener(ui::events::TouchBegin)->add([&seen, at](ui::EventContext& context) {
            seen.push_back(at->name() + " from " + context.initiator->name() + " at " +
                           std::to_string(int(context.inputEvent->x)));
        });
    // A press by path lands on the object's middle: box at 10, dot at 0 within it, plus half of
    // dot's width of 10, gives the stage x of 15 that each listener sees. The initiator stays the
    // dot while the event climbs.
    ui::Input::press("Panel/box/dot");
    EXPECT_EQ(seen, (std::vector<std::string>{"dot from dot at 15", "box from dot at 15", "Panel from dot at 15"}));
    EXPECT_THROW(ui::Input::press("Panel/box/dot"), std::invalid_argument) << "touch 0 is down already";
    ui::Input::release("Panel/box/dot");
    EXPECT_THROW(ui::Input::release("Panel/box/dot"), std::invalid_argument) << "no touch is down";
    seen.clear();
    // This is the box's second listener. Its first one still records the event, so dot and box
    // make two entries and the panel's listener is not reached.
    box->listener(ui::events::TouchBegin)->add([](ui::EventContext& context) { context.stopPropagation(); });
    ui::Input::press("Panel/box/dot");
    EXPECT_EQ(seen.size(), 2u) << "stopped at the box";
}

TEST_F(TouchTest, TapsFindTheTopmostObjectThroughPlacementScaleAndScrolling) {
    auto panel = onRoot("Panel", 100, 100, 200, 200);
    // From here a point p inside the panel is at 100 + 2 * p on the stage, which is the form the
    // points below are written in.
    panel->scaleX = panel->scaleY = 2;
    auto button = childOf<ui::Button>(*panel, "ok", 10, 10, 20, 20);
    auto cover = childOf(*panel, "cover", 10, 10, 5, 5);  // over the button's corner
    int clicks = 0;
    button->addClickListener([&] { ++clicks; });
    // Local 25 is inside the button, which spans 10 to 30, and outside the cover, which spans 10
    // to 15, so the click goes to the button.
    ui::Input::tap(100 + 2 * 25, 100 + 2 * 25);  // the button's middle
    EXPECT_EQ(clicks, 1);
    // Local 12 is inside both. The cover was added later, so it stands on top and takes the hit.
    EXPECT_EQ(static_cast<ui::Container&>(*panel->displayObject()).hitTestAt({100 + 2 * 12, 100 + 2 * 12}), cover.get());
    // An untouchable object is passed over by the hit test, and the same point now falls through
    // to the button beneath.
    cover->touchable = false;
    EXPECT_EQ(static_cast<ui::Container&>(*panel->displayObject()).hitTestAt({100 + 2 * 12, 100 + 2 * 12}), button.get());
    auto ring = childOf(*panel, "ring", 100, 100, 40, 40);
    ring->shape = ui::Graph::Shape::Ellipse;
    // The ring spans 100 to 140 with its centre at 120 and a radius of 20. Local (101, 101) is
    // about 27 from the centre, so it is inside the bounds but off the ellipse, and the panel
    // behind gets the hit.
    ring->hitTestMode = ui::HitTestMode::Shape;
    const auto& root = static_cast<ui::Container&>(*ui::Stage::instance().root().displayObject());
    EXPECT_EQ(root.hitTestAt({100 + 2 * 101, 100 + 2 * 101}), panel.get()) << "the ellipse's corner is not on it";
    EXPECT_EQ(root.hitTestAt({100 + 2 * 120, 100 + 2 * 120}), ring.get());
    // The view is 200 high and the spacer 400, which leaves room to scroll by 50. Being
    // untouchable, it takes no hits itself.
    childOf(*panel, "spacer", 0, 0, 1, 400)->touchable = false;  // content taller than the view
    panel->setScrollPane(ui::ScrollType::Vertical).setPosY(50);
    // The ring's centre at local y 120 shows at 120 - 50 = 70 after scrolling, while its x is
    // unchanged.
    EXPECT_EQ(root.hitTestAt({100 + 2 * 120, 100 + 2 * 70}), ring.get()) << "scrolled up by 50";
    // 100 + 2 * 10 = 120. The x is compared because a vertical scroll leaves it alone.
    EXPECT_EQ(panel->displayObject()->localToGlobal({10, 10}).x, 120);
    // The panel starts at 100, so a tap at 5 has no target, and that is an error rather than a tap
    // on the root.
    EXPECT_THROW(ui::Input::tap(5, 5), std::invalid_argument) << "nothing but the root there";
}

TEST_F(TouchTest, ALongPressActsAfterItsTriggerAndRepeatsUntilReleased) {
    auto panel = onRoot("Panel", 0, 0, 100, 100);
    auto gesture = ui::LongPressGesture::attach(*panel);
    gesture->trigger = 0.5f;
    gesture->interval = 0.25f;
    std::vector<std::string> seen;
    for (const char* type : {"onBegin", "onAction", "onEnd"})
        gesture->listener(type)->add([&seen, type](ui::EventContext&) { seen.push_back(type); });
    ui::Input::press("Panel");
    // The action at 0.5 s has run and the next is due at 0.75 s. Stopping a whole frame short of
    // it keeps rounding in the summed frame times from changing the count.
    for (int frame = 0; frame < 14; ++frame) engine.step(1.0 / 20);  // 0.7 s
    EXPECT_EQ(seen, (std::vector<std::string>{"onBegin", "onAction"}));
    // Actions at 0.75 s and 1.0 s join the first, and the next would come at 1.25 s, again one
    // frame away.
    for (int frame = 0; frame < 10; ++frame) engine.step(1.0 / 20);  // 1.2 s: two intervals later
    ui::Input::release("Panel");
    EXPECT_EQ(seen, (std::vector<std::string>{"onBegin", "onAction", "onAction", "onAction", "onEnd"}));
    seen.clear();
    ui::Input::press("Panel");
    engine.step(0.3);
    ui::Input::release("Panel");
    // With the 0.3 s before the release this makes 0.8 s since the press, past the trigger, so a
    // countdown that outlived the release would show. A press that never began reports no onEnd
    // either.
    engine.step(0.5);
    EXPECT_TRUE(seen.empty()) << "released before the trigger";
}

// Trigger 0.5 s, interval 0.25 s, hold range 50; frames of 0.05 s from the
// press at the host's middle, a move to the right on one frame, release.
struct LongPressCase {
    const char* name;
    bool once;
    int moveFrame;  // -1: no move
    // Stage units added to the starting x of 50, to be compared with the hold range.
    float moveBy;
    int frames;
    // Everything reported from the press until one second after the release.
    std::vector<std::string> seen;
};

TEST_F(TouchTest, LongPressesByHoldMoveAndOnce) {
    const std::vector<std::string> none;
    // 24 frames are 1.2 s, enough for actions at 0.5, 0.75 and 1.0 s; `once` keeps just the first.
    // A move on frame 4 comes at 0.2 s, before the trigger, and one on frame 12 at 0.6 s, after
    // it. Moving 60 leaves the range of 50 and 40 does not.
    const LongPressCase cases[] = {
        {"held through two intervals", false, -1, 0, 24, {"onBegin", "onAction", "onAction", "onAction", "onEnd"}},
        {"once", true, -1, 0, 24, {"onBegin", "onAction", "onEnd"}},
        {"released before the trigger", false, -1, 0, 6, none},
        {"moved out of range before the trigger", false, 4, 60, 24, none},
        {"moved within range", false, 4, 40, 14, {"onBegin", "onAction", "onEnd"}},
        {"moved out of range after it began", false, 12, 60, 24, {"onBegin", "onAction", "onEnd"}},
    };
    for (const LongPressCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = onRoot("Panel", 0, 0, 100, 100);
        auto gesture = ui::LongPressGesture::attach(*panel);
        gesture->trigger = 0.5f;
        gesture->interval = 0.25f;
        gesture->once = c.once;
        std::vector<std::string> seen;
        for (const char* type : {"onBegin", "onAction", "onEnd"})
            gesture->listener(type)->add([&seen, type](ui::EventContext&) { seen.push_back(type); });
        ui::Input::touchBegin(*panel, 0, {50, 50});
        for (int frame = 0; frame < c.frames; ++frame) {
            // The move goes in before the step, so frame n means n * 0.05 s after the press.
            if (frame == c.moveFrame) ui::Input::touchMove(0, {50 + c.moveBy, 50});
            engine.step(1.0 / 20);
        }
        // The release returns to the starting point even after a move out of range. The expected
        // lists show that this neither revives the press nor adds a second onEnd.
        ui::Input::touchEnd(0, {50, 50});
        // One second is longer than the trigger and the interval together, so a timer still
        // running after the release would add an event to `seen`.
        engine.step(1.0);
        EXPECT_EQ(seen, c.seen);
        // The next case puts another "Panel" on the same root, so this one has to go first.
        panel->dispose();
    }
}

TEST_F(TouchTest, APinchReportsItsScale) {
    auto map = onRoot("Map", 0, 0, 400, 400);
    auto gesture = ui::PinchGesture::attach(*map);
    std::vector<float> scales;
    int ends = 0;
    gesture->listener("onAction")->add([&](ui::EventContext&) { scales.push_back(gesture->scale()); });
    gesture->listener("onEnd")->add([&](ui::EventContext&) { ++ends; });
    ui::Input::pinch("Map", 2);
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.back(), 2, 1e-4);
    EXPECT_EQ(ends, 1);
    EXPECT_THROW(ui::Input::pinch("Map", 0), std::invalid_argument);
    // This pointer is what keeps the gesture alive, so whoever attaches one must hold on to it.
    // The onAction listener reads `gesture` by reference and would call through null if it still
    // ran after the reset.
    gesture.reset();
    ui::Input::pinch("Map", 0.5f);  // the gesture is gone: its listeners with it
    EXPECT_EQ(ends, 1);
}

// Events as "onAction <scale %> <delta %>".
struct PinchCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> seen;
};

TEST_F(TouchTest, PinchesByTheirTwoTouches) {
    using enum Step::Kind;
    // Scale is the distance between the two touches over their distance at the start, and delta is
    // the change since the last report. Starting 100 apart, a move to 50 gives "50 -50" and one to
    // 150 then gives "150 100". Lifting either touch ends the pinch. The new pinch starts 200
    // apart, so 400 counts as 200 % and not 400 %.
    const PinchCase cases[] = {
        {"apart", {{Begin, 0, 100, 200}, {Begin, 1, 200, 200}, {Move, 1, 300, 200}, {End, 1, 300, 200}},
         {"onBegin", "onAction 200 100", "onEnd"}},
        {"together, then apart",
         {{Begin, 0, 100, 200}, {Begin, 1, 200, 200}, {Move, 1, 150, 200}, {Move, 1, 250, 200}, {End, 0, 100, 200}},
         {"onBegin", "onAction 50 -50", "onAction 150 100", "onEnd"}},
        {"one touch", {{Begin, 0, 100, 200}, {Move, 0, 300, 200}, {End, 0, 300, 200}}, {}},
        {"a third touch is ignored",
         {{Begin, 0, 100, 200}, {Begin, 1, 200, 200}, {Begin, 2, 300, 300}, {Move, 2, 0, 0}, {Move, 1, 300, 200},
          {End, 2, 0, 0}, {End, 1, 300, 200}},
         {"onBegin", "onAction 200 100", "onEnd"}},
        {"a new pinch starts from scale 1",
         {{Begin, 0, 100, 200}, {Begin, 1, 200, 200}, {Move, 1, 300, 200}, {End, 1, 300, 200}, {Begin, 1, 300, 200},
          {Move, 1, 500, 200}},
         {"onBegin", "onAction 200 100", "onEnd", "onBegin", "onAction 200 100"}},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = onRoot("Map", 0, 0, 400, 400);
        auto gesture = ui::PinchGesture::attach(*map);
        std::vector<std::string> seen;
        for (const char* type : {"onBegin", "onEnd"})
            gesture->listener(type)->add([&seen, type](ui::EventContext&) { seen.push_back(type); });
        gesture->listener("onAction")->add([&](ui::EventContext&) {
            // Rounded to whole percents, so the text does not depend on the last digits of a
            // float.
            seen.push_back("onAction " + std::to_string(std::lround(gesture->scale() * 100)) + " " +
                           std::to_string(std::lround(gesture->delta() * 100)));
        });
        run(*map, c.steps);
        EXPECT_EQ(seen, c.seen);
        // Some tables leave a touch down, as when touch 0 ends and touch 1 does not, and the next
        // case begins the same numbers again.
        ui::Input::clearTouches();
        map->dispose();
    }
}

TEST_F(TouchTest, DragsScrollAPaneWithinItsContent) {
    auto pane = onRoot("Bag", 0, 0, 100, 100);
    // Five rows of 50 make content 250 high in a view of 100, so the position runs from 0 to 150.
    for (int i = 0; i < 5; ++i) childOf(*pane, "row" + std::to_string(i), 0, i * 50.0f, 100, 50);
    ui::ScrollPane& scroll = pane->setScrollPane(ui::ScrollType::Vertical);
    int scrolled = 0;
    pane->listener(ui::events::Scroll)->add([&](ui::EventContext&) { ++scrolled; });
    EXPECT_EQ(scroll.contentHeight(), 250);
    // Dragging up by 60 moves the content up and raises the position by the same 60.
    ui::Input::drag("Bag/row1", 0, -60);
    EXPECT_NEAR(scroll.posY(), 60, 1e-3);
    EXPECT_GT(scrolled, 0);
    // Row 2 starts at 100, which the first drag brought to 40 in the view. The drag asks for 60 +
    // 500 and stops at 150, and its 30 sideways are dropped.
    ui::Input::drag("Bag/row2", 30, -500);
    EXPECT_EQ(scroll.posY(), 150) << "no farther than the content";
    EXPECT_EQ(scroll.posX(), 0) << "vertical only";
    EXPECT_TRUE(scroll.isBottomMost());
    // Row 1 starts at 50, above the view that now begins at 150, so the pane scrolls back just
    // until the row's top edge shows.
    scroll.scrollToView(*pane->getChild("row1"));
    EXPECT_EQ(scroll.posY(), 50);
    // The share is taken of the scrollable range, not of the content: 50 / 150.
    EXPECT_NEAR(scroll.percY(), 1.0f / 3, 1e-5);
    // The pane is not part of its own content, so there is nothing to scroll to.
    EXPECT_THROW(scroll.scrollToView(*pane), std::invalid_argument);
}

// A vertical pane of 100 x 100 over content 250 high.
struct DragCase {
    const char* name;
    bool touchEffect;
    std::vector<Step> steps;
    // The position after the last step, with the touch possibly still down.
    float posY;
};

TEST_F(TouchTest, DragsByTheTouchThatBeganThem) {
    using enum Step::Kind;
    // The position follows the finger's travel upwards: 50 to 10 gives 40, 90 to -500 would give
    // 590 and stops at 150. In the second-touch case touch 0 goes from 50 to 30 and then to 10, 40
    // in all, and the 90 that touch 1 travels count for nothing.
    const DragCase cases[] = {
        {"one touch", true, {{Begin, 0, 50, 50}, {Move, 0, 60, 10}}, 40},
        {"past the bottom", true, {{Begin, 0, 50, 90}, {Move, 0, 50, -500}}, 150},
        {"back past the top", true, {{Begin, 0, 50, 50}, {Move, 0, 50, 0}, {Move, 0, 50, 100}}, 0},
        {"a second touch does not take the drag over",
         true, {{Begin, 0, 50, 50}, {Move, 0, 50, 30}, {Begin, 1, 50, 90}, {Move, 1, 50, 0}, {Move, 0, 50, 10}}, 40},
        {"a new touch drags once the first ended",
         true, {{Begin, 0, 50, 50}, {End, 0, 50, 50}, {Begin, 1, 50, 80}, {Move, 1, 50, 40}}, 40},
        {"drags off", false, {{Begin, 0, 50, 50}, {Move, 0, 50, 10}}, 0},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pane = onRoot("Bag", 0, 0, 100, 100);
        for (int i = 0; i < 5; ++i) childOf(*pane, "row" + std::to_string(i), 0, i * 50.0f, 100, 50);
        ui::ScrollPane& scroll = pane->setScrollPane(ui::ScrollType::Vertical);
        // Set before the steps run, since it decides whether touches move the pane.
        scroll.touchEffect = c.touchEffect;
        run(*pane, c.steps);
        EXPECT_EQ(scroll.posY(), c.posY);
        EXPECT_EQ(scroll.posX(), 0);
        // Each table leaves a touch down, and the next case begins touch 0 afresh.
        ui::Input::clearTouches();
        pane->dispose();
    }
}

TEST_F(TouchTest, AVirtualListMakesOnlyTheItemsItShows) {
    // The default item below is a resource of this package.
    addMain();
    auto list = std::make_shared<ui::List>();
    list->setName("Rows");
    list->setSize(300, 100);
    list->defaultItem = "ui://Main/Item";  // 40 high
    // A row takes 40 + 10 = 50, so row i starts at 50 * i.
    list->lineGap = 10;
    std::vector<int> rendered;
    list->itemRenderer = [&](int index, ui::Object*) { rendered.push_back(index); };
    ui::Stage::instance().root().addChild(list);
    // Made virtual before the count is set, so the thousand rows do not become a thousand
    // children.
    list->setVirtual();
    list->setNumItems(1000);
    EXPECT_EQ(list->numItems(), 1000);
    EXPECT_EQ(list->numChildren(), 3u) << "rows 0, 1 and 2 reach into a view of 100";
    // The gap stands between rows, with none after the last one.
    EXPECT_EQ(list->scrollPane()->contentHeight(), 1000 * 50 - 10);
    rendered.clear();
    // The view now covers 125 to 225: row 2 spans 100 to 140, row 3 150 to 190 and row 4 200 to
    // 240.
    ui::Input::drag("Rows/Item", 0, -125);
    EXPECT_EQ(rendered.back(), 4) << "rows 2 to 4 at 125";
    // Children are reused for the rows in view, so a child's index and its row differ once the
    // list has scrolled. The child's y stays a position in the whole content, 2 * 50 = 100.
    EXPECT_EQ(list->childIndexToItemIndex(0), 2);
    EXPECT_EQ(list->getChildAt(0)->y, 100);
    list->scrollToView(999);
    EXPECT_EQ(rendered.back(), 999);
    EXPECT_EQ(list->childIndexToItemIndex(static_cast<int>(list->numChildren()) - 1), 999);
    EXPECT_EQ(list->childIndexToItemIndex(static_cast<int>(list->numChildren())), -1) << "one past the last child";
    // Row 5 is out of view near the end of the list and has no child.
    EXPECT_EQ(list->itemIndexToChildIndex(5), -1);
    EXPECT_THROW(list->scrollToView(1000), std::out_of_range);
    // Two rows are 90 high, less than the view, so the old position near the end cannot stand.
    list->setNumItems(2);
    EXPECT_EQ(list->numChildren(), 2u);
    EXPECT_EQ(list->scrollPane()->posY(), 0) << "clamped to the shorter content";
}

TEST_F(TouchTest, AnInputScriptDeliversTouchSteps) {
    auto pane = onRoot("Bag", 0, 0, 100, 100);
    for (int i = 0; i < 4; ++i) childOf(*pane, "row" + std::to_string(i), 0, i * 50.0f, 100, 50);
    pane->setScrollPane(ui::ScrollType::Vertical);
    // Each line gives a frame, an action and its arguments: a path and an offset for a drag, a
    // stage point for a tap.
    const ui::InputScript script = ui::InputScript::parse("frame 1 drag Bag/row0 0 -40\nframe 1 tap 50 20\n");
    ASSERT_EQ(script.steps().size(), 2u);
    EXPECT_EQ(script.steps()[0].action, ui::InputStep::Action::Drag);
    EXPECT_EQ(script.steps()[0].b, -40);
    EXPECT_EQ(script.steps()[1].action, ui::InputStep::Action::Tap);
    // The test hands the parsed fields to the input itself, `a` as the x offset and `b` as the y
    // offset. The tap is checked as parsed but not carried out.
    ui::Input::drag(script.steps()[0].path, script.steps()[0].a, script.steps()[0].b);
    EXPECT_EQ(pane->scrollPane()->posY(), 40);
}

}  // namespace
