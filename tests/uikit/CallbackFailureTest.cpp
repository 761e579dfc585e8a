// CallbackFailureTest — a script callback of the toolkit that fails, on the
// stage's own frames: the failure is logged with the script's traceback,
// and the working callbacks beside it (made before and after it) and the
// rest of the stage's frame (a tween made first) still run in that frame
// and the frames after.  A failing timer or tween ends; a failing event
// listener stays and fails again at the next event.  A list fills its other
// items past a failing item provider or renderer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UiKitFixture.h"
#include "base/Console.h"
#include "platform/ui/Stage.h"

namespace {

struct Case {
    const char* name;
    const char* setUp;      // run first
    const char* neighbour;  // a working callback of the same kind: CALLBACK is its function
    const char* failing;    // the same kind of callback, calling brokenCallback
    int failuresInThreeFrames;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const Case kCases[] = {
    {"OnceTimer", "", "UI.Timers.Add(0, 0, CALLBACK)", "UI.Timers.Add(0, 1, brokenCallback)", 1},
    {"RepeatingTimer", "", "UI.Timers.Add(0, 0, CALLBACK)", "UI.Timers.Add(0, 0, brokenCallback)", 1},
    {"TweenUpdateListener", "", "UI.Tweens.To(0, 1, 10):OnUpdate(CALLBACK)",
     "UI.Tweens.To(0, 1, 10):OnUpdate(brokenCallback)", 1},
    {"TweenCompleteListener", "", "UI.Tweens.To(0, 1, 10):OnUpdate(CALLBACK)",
     "UI.Tweens.To(0, 1, 0):OnComplete(brokenCallback)", 1},
    {"EventListener",
     "pinged = UI.Component(); UI.Timers.Add(0, 0, function() pinged:DispatchEvent('onPing') end)",
     "pinged:AddEventListener('onPing', CALLBACK)", "pinged:AddEventListener('onPing', brokenCallback)", 3},
};

class CallbackFailureTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        ui::Stage::instantiate();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.step(1.0 / 30);
    }
    int ticks(const char* name) { return static_cast<int>(eval(std::string("return ticks.") + name).asInteger()); }

    base::ConsoleCapture console;
};

class EachScheduler : public CallbackFailureTest, public ::testing::WithParamInterface<Case> {};

std::string withCallback(std::string code, const std::string& callback) {
    const std::size_t at = code.find("CALLBACK");
    return code.replace(at, std::string_view("CALLBACK").size(), callback);
}

TEST_P(EachScheduler, OnlyTheFailingCallbackFails) {
    const Case& c = GetParam();
    eval(std::string(R"(
        ticks = { stage = 0, before = 0, after = 0 }
        local function counting(name) return function() ticks[name] = ticks[name] + 1 end end
        function brokenCallback() error('the callback broke') end
        UI.Tweens.To(0, 1, 10):OnUpdate(counting('stage'))
    )") + c.setUp + "\n" + withCallback(c.neighbour, "counting('before')") + "\n" + c.failing + "\n" +
         withCallback(c.neighbour, "counting('after')"));
    frames(1);
    EXPECT_EQ(console.errors(), 1u);
    EXPECT_EQ(console.errors("the callback broke"), 1u);
    EXPECT_EQ(console.errors("stack traceback:"), 1u) << "with the script's traceback";
    EXPECT_EQ(console.errors("brokenCallback"), 1u) << "the traceback names the failing function";
    EXPECT_EQ(ticks("stage"), 1);
    EXPECT_EQ(ticks("before"), 1);
    EXPECT_EQ(ticks("after"), 1) << "the callback after the failing one ran in that frame";
    frames(2);
    EXPECT_EQ(ticks("stage"), 3);
    EXPECT_EQ(ticks("before"), 3);
    EXPECT_EQ(ticks("after"), 3);
    EXPECT_EQ(console.errors(), static_cast<std::size_t>(c.failuresInThreeFrames));
}

INSTANTIATE_TEST_SUITE_P(Toolkit, EachScheduler, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(CallbackFailureTest, AListFillsItsOtherItemsPastAFailingProviderOrRenderer) {
    addMain();
    eval(R"(
        rendered = {}
        list = UI.List()
        list.defaultItem = 'ui://Main/Item'
        list.itemProvider = function(i)
            if i == 1 then error('the provider broke') end
            return i == 0 and 'ui://Main/Card' or ''
        end
        list.itemRenderer = function(i, item)
            if i == 2 then error('the renderer broke') end
            rendered[#rendered + 1] = i .. ':' .. item.name
        end
        list.numItems = 4
    )");
    EXPECT_EQ(eval("return list.numItems").asInteger(), 4);
    EXPECT_EQ(eval("return list:GetChildAt(1).name").asString(), "Item") << "a failing provider gives the default item";
    EXPECT_EQ(eval("return table.concat(rendered, ',')").asString(), "0:Card,1:Item,3:Item");
    EXPECT_EQ(console.errors("the provider broke"), 1u);
    EXPECT_EQ(console.errors("the renderer broke"), 1u);
    EXPECT_EQ(console.errors("stack traceback:"), 2u);
}

}  // namespace
