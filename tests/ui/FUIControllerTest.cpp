// FUIControllerTest — script-driven windows: the script path and content
// name, the hooks on the instance and its "_super" table, the animation
// paths, the exposed children, open arguments, sorting order and disposal.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "ui/FUIController.h"

namespace {

using KSFramework::FUIController;
using Calls = std::vector<std::string>;

// Opens windows through Lua the way scripts do and checks which script hooks run, in what order
// and with which arguments. open() stores the window in the Lua global win, the fixture scripts
// append a line to the calls table for each hook, and window() gives the C++ side access to the
// same object. A test usually opens, shows, compares calls(), clears them and goes on to hiding or
// disposal, so each comparison covers one step.
class FUIControllerTest : public UiFixture {
protected:
    // A window made the way scripts make one, kept in the global "win".
    void open(const std::string& call) { eval("win = KSFramework.FUIController(" + call + ")"); }
    FUIController& window() {
        auto* found = eval("return win").asObject<FUIController>();
        // A failed constructor or an overwritten global gives a null pointer here; the exception
        // names the value found instead of letting the test dereference it.
        if (!found) throw std::logic_error("win is no window: " + eval("return tostring(win)").asString());
        return *found;
    }
};

TEST_F(FUIControllerTest, ASlashedNameLoadsItsScriptAndCreatesTheLastSegment) {
    open("false, 'Main', 'Bag/BagWin'");
    EXPECT_EQ(window()._uiName, "BagWin");
    EXPECT_EQ(window()._pkgName, "Main");
    EXPECT_EQ(window()._table.get("seenAtNew").asString(), "BagWin|false|Main")
        << "\"New\" sees the names and the full-screen flag";
    eval("win:Show()");
    ASSERT_NE(window().contentPane(), nullptr);
    EXPECT_EQ(window().contentPane()->name(), "BagWin");
    // Without a slash the whole name serves as the content name, so both forms end up with BagWin.
    open("true, 'Main', 'BagWin'");
    EXPECT_EQ(window()._uiName, "BagWin");
}

TEST_F(FUIControllerTest, OnlyUnderscoreChildrenReachTheInstanceAndFullScreenSizesToTheRoot) {
    // Set before the window is shown, because a full-screen window takes its size from the root
    // and the last two checks compare the two.
    ui::Root::setContentScaleFactor(750, 1334, ui::ScreenMatchMode::MatchWidth);
    open("true, 'Main', 'BagWin'");
    eval("win:Show()");
    const lua::Table instance = window()._table;
    // The table holds the very child object of the content pane, found under the same name, not a
    // wrapper of its own.
    EXPECT_EQ(instance.get("_btnClose").asObject<ui::Object>(), window().contentPane()->getChild("_btnClose"));
    EXPECT_NE(instance.get("_list").asObject<ui::Object>(), nullptr);
    EXPECT_TRUE(instance.get("title").isNil());
    EXPECT_TRUE(instance.get("bg").isNil());
    EXPECT_FLOAT_EQ(window().width, ui::Stage::instance().root().width);
    EXPECT_FLOAT_EQ(window().height, ui::Stage::instance().root().height);
}

TEST_F(FUIControllerTest, AnOverriddenOpenRunsBaseThenOwnWithTheOpenArguments) {
    open("false, 'Main', 'BagWin', 'gold', 7");
    eval("win:Show()");
    // Each entry reads as owner, hook, argument count and first argument after the instance. The
    // count includes the instance, so 'gold' and 7 make 3, and a hook called with the instance
    // alone shows 1 and nil.
    EXPECT_EQ(calls(), (Calls{"base:OnInit:1:nil", "base:OnOpen:3:gold", "own:OnOpen:3:gold"}));
    clearCalls();
    eval("win:Hide()");
    EXPECT_EQ(calls(), (Calls{"base:OnClose:1:nil", "own:OnClose:1:nil"})) << "no DoCloseAnim: hidden at once";
    clearCalls();
    // Replaces the stored 'gold' and 7 with an empty list. OnInit is absent from the next list
    // because it ran on the first Show.
    eval("win:SetArgs()");
    eval("win:Show()");
    EXPECT_EQ(calls(), (Calls{"base:OnOpen:1:nil", "own:OnOpen:1:nil"})) << "after SetArgs() the instance alone";
}

TEST_F(FUIControllerTest, AnimatedOpenAndCloseRunOnlyDistinctBaseHooksBeforeTheAnimation) {
    open("false, 'Main', 'Bag/BagWin', 'x'");
    eval("win:Show()");
    EXPECT_EQ(calls(), (Calls{"base:OnInit:1:nil", "own:DoOpenAnim:2:x"}))
        << "an inherited OnOpen is the instance's own: the controller does not run it on this path";
    clearCalls();
    // With a DoCloseAnim in the script, Hide runs only that hook and leaves the window showing;
    // OnClose waits until HideImmediately removes it.
    eval("win:Hide()");
    EXPECT_EQ(calls(), (Calls{"own:DoCloseAnim:1:nil"}));
    EXPECT_TRUE(window().isShowing()) << "the window stays until the script hides it immediately";
    clearCalls();
    eval("win:HideImmediately()");
    EXPECT_EQ(calls(), (Calls{"base:OnClose:1:nil"})) << "an inherited OnClose runs once, on removal";
}

TEST_F(FUIControllerTest, AnInheritedOpenRunsOnceOnAPlainShow) {
    // NoSuper has no base table: hooks come from the instance table only.
    open("false, 'Main', 'NoSuper', 1");
    EXPECT_EQ(console.count("Please use UIMgr create ui: Main->NoSuper"), 1u);
    eval("win:Show()");
    // OnOpen appears once, with a count of 2 for the instance and the argument 1.
    EXPECT_EQ(calls(), (Calls{"own:OnInit:1:nil", "own:OnOpen:2:1"}));
}

TEST_F(FUIControllerTest, UiTypeIsAlsoTheSortingOrder) {
    open("false, 'Main', 'BagWin'");
    // Assigning uiType from Lua writes through to the window's sorting order, so 300 reads back
    // from both sides.
    eval("win.uiType = 300; win.key = 'bag'");
    EXPECT_EQ(window().sortingOrder(), 300);
    EXPECT_EQ(eval("return win.uiType").asInteger(), 300);
    EXPECT_EQ(eval("return win.key").asString(), "bag");
    EXPECT_TRUE(eval("return win._bgUI == nil").asBoolean());
}

TEST_F(FUIControllerTest, DisposeRunsOnDisposeThenDisposesTheBackgroundThenTheWindow) {
    open("false, 'Main', 'BagWin'");
    // OnDispose is wrapped to record whether the background can still be read at that moment.
    // Clearing calls after Show leaves only the disposal entries. The original function is put
    // back at the end, because the wrapper sits in the table that require returned and would stay
    // there.
    eval(R"(
        bg = UI.Graph()
        holder = UI.Component()
        holder:AddChild(bg)
        win.BgUI = bg
        win.key = 'k'
        win:Show()
        calls = {}
        local super = require("UI/WinBase")
        local onDispose = super.OnDispose
        super.OnDispose = function(self) onDispose(self); calls[#calls+1] = 'bg alive:' .. tostring(pcall(function() return bg.name end)) end
        win:Dispose()
        super.OnDispose = onDispose
    )");
    // The close hooks come last because the window was still showing when it was disposed.
    EXPECT_EQ(calls(), (Calls{"base:OnDispose:1:nil", "bg alive:true", "base:OnClose:1:nil", "own:OnClose:1:nil"}));
    EXPECT_FALSE(eval("return pcall(function() return bg.name end)").asBoolean()) << "the background is disposed";
    // Disposing the background also takes it out of its parent, which had it as its only child.
    EXPECT_TRUE(eval("return holder.numChildren == 0").asBoolean());
    EXPECT_EQ(eval("return pcall(function() return win.key end)").truthy(), false) << "the window is disposed";
}

TEST_F(FUIControllerTest, AMissingResourceLeavesTheWindowEmptyWithAnErrorNamingIt) {
    open("false, 'Main', 'Missing'");
    eval("win:Show()");
    EXPECT_EQ(window().contentPane(), nullptr);
    EXPECT_EQ(console.count("UI package \"Main\" has no resource \"Missing\""), 1u);
    // Showing still goes through without content: OnOpen runs, and only the initialisation is left
    // out.
    EXPECT_EQ(calls(), (Calls{"base:OnOpen:1:nil"})) << "no OnInit on an empty window";
}

TEST_F(FUIControllerTest, WithoutAnInstanceTableTheHooksDoNothing) {
    open("false, 'Main', 'NoTable', 1");
    eval("win:SetArgs(5)");
    // With no instance table neither the 1 given at construction nor the 5 given here is kept, so
    // the list is empty.
    EXPECT_EQ(window()._lastOnOpenArgs->size(), 0u);
    EXPECT_NO_THROW(eval("win:Show(); win:Hide(); win:Dispose()"));
}

}  // namespace
