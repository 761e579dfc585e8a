// LuaSurfaceTest — the toolkit as scripts see it: classes under UI.,
// enumerations from numbers and names, events taking Lua functions, list
// delegates, dead handles after disposal.
#include <gtest/gtest.h>

#include "UiKitFixture.h"

namespace {

using LuaSurfaceTest = UiKitFixture;

// Runs short Lua chunks against the UI table and reads their results back as C++ values. Whatever
// a later chunk or check needs is left in globals such as keep, result and list, because a chunk's
// locals end with it. Toolkit errors are seen either as lua::Error leaving eval or, where the
// script wraps the call in pcall, as a false first result.
TEST_F(LuaSurfaceTest, EnumerationsConvertFromNumbersAndNames) {
    EXPECT_EQ(eval("return UI.ButtonMode.From('Check')").asInteger(), 1);
    EXPECT_EQ(eval("return UI.ButtonMode.From(2)").asInteger(), 2);
    EXPECT_EQ(eval("return UI.LoaderState.Failed").asInteger(), 2);
    EXPECT_THROW(eval("return UI.ButtonMode.From('Spin')"), lua::Error);
}

TEST_F(LuaSurfaceTest, ScriptsBuildTreesAndHandleClicks) {
    eval(R"(
        local root = UI.Component()
        root.name = 'root'
        local button = UI.Button()
        button.name = '_ok'
        button.mode = UI.ButtonMode.Check
        button.text = 'OK'
        root:AddChild(button)
        clicks = 0
        button:AddClick(function() clicks = clicks + 1 end)
        button:Click()
        result = { root.numChildren, root:GetChild('_ok').text, button.selected, clicks, button.SoundName, button.parent.name }
        keep = root
    )");
    const lua::Table result = lua.globals().get("result").asTable();
    EXPECT_EQ(result.get(1).asInteger(), 1);
    EXPECT_EQ(result.get(2).asString(), "OK");
    // The button is in Check mode, so its one click has left it selected.
    EXPECT_TRUE(result.get(3).asBoolean());
    EXPECT_EQ(result.get(4).asInteger(), 1);
    // The script never sets SoundName, so this is the value a new button starts with.
    EXPECT_EQ(result.get(5).asString(), "common_button");
    EXPECT_EQ(result.get(6).asString(), "root");
    EXPECT_FALSE(eval("return keep.isDisposed").asBoolean());
    // The child is fetched before the disposal, because GetChild on the disposed parent fails, as
    // the next check shows.
    eval("child = keep:GetChild('_ok'); keep:Dispose()");
    EXPECT_FALSE(eval("return pcall(function() return keep:GetChild('_ok') end)").asBoolean())
        << "a disposed object's handle is dead";
    // isDisposed still answers on a dead handle, so a script can test an object before it uses
    // other members that would raise an error.
    EXPECT_TRUE(eval("return keep.isDisposed").asBoolean()) << "and says so";
    EXPECT_TRUE(eval("return child.isDisposed").asBoolean()) << "its children went with it";
    EXPECT_FALSE(eval("return pcall(function() return keep.name end)").asBoolean()) << "other members refuse it";
}

TEST_F(LuaSurfaceTest, ListsTakeAnItemRendererAndAnItemProvider) {
    addMain();
    // Provider, renderer and default item are set first because assigning numItems is what builds
    // the items. Both functions get indexes from 0, unlike Lua tables, so three items mean calls
    // with 0, 1 and 2, and only the middle one is given its own URL.
    eval(R"(
        list = UI.List()
        list.defaultItem = 'ui://Main/Item'
        list.itemProvider = function(i) if i == 1 then return 'ui://Main/Card' end return '' end
        list.itemRenderer = function(i, item) item.text = 'row ' .. i end
        list.numItems = 3
        kinds = list:GetChildAt(0).name .. ',' .. list:GetChildAt(1).name .. ',' .. list:GetChildAt(2).name
    )");
    EXPECT_EQ(eval("return kinds").asString(), "Item,Card,Item");
    // A provider that returns the URL of an unknown resource makes the numItems assignment itself
    // fail, and the error reaches the caller.
    EXPECT_THROW(eval("list.itemProvider = function() return 'ui://Main/None' end; list.numItems = 1"), lua::Error);
}

TEST_F(LuaSurfaceTest, PackagesAnswerURLsAndCreateObjects) {
    addMain();
    EXPECT_EQ(eval("return UI.Package.GetItemURL('Main', 'logo')").asString(), "ui://Main/logo");
    // Asking for the URL of an unknown item gives nil, while creating an unknown object raises an
    // error that names both the package and the resource.
    EXPECT_TRUE(eval("return UI.Package.GetItemURL('Main', 'nothing')").isNil());
    EXPECT_EQ(eval("return UI.Package.CreateObject('Main', 'BagWin'):GetChild('_btnClose').text").asString(), "Close");
    try {
        eval("UI.Package.CreateObject('Main', 'Missing')");
        // Reached only if no error came, since the catch block alone would let that case pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("UI package \"Main\" has no resource \"Missing\""), std::string::npos);
    }
}

}  // namespace
