// ToolkitScriptsTest — the toolkit's event, layout and text classes as
// scripts use them: listeners added and removed by function, events sent
// with data, relations followed each frame, popup menus driven by input
// paths, typing effects, text formats and bad arguments as Lua errors.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "platform/ui/Stage.h"

namespace {

using ToolkitScriptsTest = UiKitFixture;

// Listeners are identified by the Lua function itself, which is why `noted` is kept in a local:
// adding it twice registers it once, and Remove needs the same function again.
TEST_F(ToolkitScriptsTest, ListenersAreAddedAndRemovedByFunction) {
    eval(R"(
        box = UI.Component()
        log = {}
        local function noted(context) log[#log + 1] = context.type .. ':' .. tostring(context.data) end
        box.onClick:Add(noted)
        box.onClick:Add(noted)   -- the same function once
        box:AddEventListener('onHit', noted)
        box:Click()
        box:DispatchEvent('onHit', 7)
        box.onClick:Remove(noted)
        box:Click()
        stopped = box:BubbleEvent('onHit', 'x').isPropagationStopped
        has = box:HasEventListeners('onHit')
    )");
    // The first click logs one line despite the double Add, and the click after Remove logs none.
    // DispatchEvent and BubbleEvent each add one with their data; a click carries no data and so
    // shows nil.
    EXPECT_EQ(eval("return table.concat(log, ',')").asString(), "onClick:nil,onHit:7,onHit:x");
    // BubbleEvent hands back the context it sent around. `noted` does not stop it, so the flag
    // stays false.
    EXPECT_FALSE(eval("return stopped").asBoolean());
    EXPECT_TRUE(eval("return has").asBoolean());
}

TEST_F(ToolkitScriptsTest, RelationsFollowTheirTargetsEachFrame) {
    // Positions and sizes are set before the relations are added, since the relations keep the
    // distances found at that point. The button's right edge lies at 350 + 40 = 390, which is 10
    // short of the panel's 400.
    eval(R"(
        root = UI.Root.Instance
        panel = UI.Component()
        panel:SetSize(400, 300)
        root:AddChild(panel)
        close = UI.Graph()
        close:SetSize(40, 40)
        close:SetXY(350, 10)
        panel:AddChild(close)
        close:AddRelation(panel, UI.RelationType.Right_Right)
        label = UI.Graph()
        label:SetXY(10, 60)
        panel:AddChild(label)
        label.relations:Add(close, UI.RelationType.Top_Bottom)
        panel.width, panel.height = 500, 300
    )");
    // Relations are applied during a frame, so a step has to pass before the new position can be
    // read. The panel grew from 400 to 500, which moves the button from 350 to 450.
    engine.step(1.0 / 30);
    EXPECT_EQ(eval("return close.x").asNumber(), 450);
    EXPECT_EQ(eval("close.height = 60; return close.height").asNumber(), 60);
    engine.step(1.0 / 30);
    // The button's height went from 40 to 60 at y 10, so its bottom moved from 50 to 70, and the
    // label follows from 60 to 80.
    EXPECT_EQ(eval("return label.y").asNumber(), 80) << "the bottom of its target went down by 20";
    EXPECT_THROW(eval("UI.Graph():AddRelation(panel, UI.RelationType.Width)"), lua::Error) << "no parent or sibling";
}

TEST_F(ToolkitScriptsTest, APopupMenuRunsTheClickedItemAndHides) {
    // `shownAt` is read before the click, while the menu is still showing, because clicking an
    // item hides it. The path to an item is made of PopupMenu and the item's caption.
    eval(R"(
        picked = ''
        menu = UI.PopupMenu()
        menu:AddItem('Save', function() picked = 'save' end)
        menu:AddItem('Quit', function() picked = 'quit' end)
        menu:ShowAt(100, 200)
        shownAt = menu.contentPane.y
        UI.Input.Click('PopupMenu/Quit')
    )");
    EXPECT_EQ(eval("return picked").asString(), "quit");
    EXPECT_EQ(eval("return shownAt").asNumber(), 200);
    EXPECT_FALSE(eval("return menu.isShowing").asBoolean());
    // Hiding keeps the items, so the same menu can be shown again without adding them anew.
    EXPECT_EQ(eval("return menu.itemCount").asInteger(), 2);
    EXPECT_THROW(eval("menu:AddItem('Save', function() end)"), lua::Error) << "a repeated caption";
    EXPECT_THROW(eval("UI.Input.Click('PopupMenu/Save')"), lua::Error) << "hidden menus take no clicks";
}

TEST_F(ToolkitScriptsTest, TypingShowsOneCharacterAtATime) {
    // The text has three characters in four bytes. Start empties the field, each Print brings back
    // one character, and PrintAll leaves the rest to a timer with 0.1 seconds between characters.
    eval(R"(
        local stage = UI.Root.Instance   -- the stage steps the timers
        field = UI.TextField()
        field.text = 'añb'
        typing = UI.TypingEffect(field)
        typing:Start()
        first = field.text
        typing:Print()
        second = field.text
        typing:Print()
        third = field.text
        typing:PrintAll(0.1)
    )");
    EXPECT_EQ(eval("return first").asString(), "");
    EXPECT_EQ(eval("return second").asString(), "a");
    EXPECT_EQ(eval("return third").asString(), "a\xC3\xB1") << "a whole UTF-8 sequence";
    // One step of 0.1 is enough for the single character left, and with it the effect is finished.
    engine.step(0.1);
    // The literal is split in two because b is a hexadecimal digit: written together, it would be
    // read as part of the \xB1 escape.
    EXPECT_EQ(eval("return field.text").asString(), "a\xC3\xB1" "b");
    EXPECT_FALSE(eval("return typing.typing").asBoolean());
    EXPECT_THROW(eval("typing:PrintAll(-1)"), lua::Error);
}

TEST_F(ToolkitScriptsTest, TextFormatsCarryAWholeLook) {
    // The format is taken from the field, changed, and assigned back as a whole, after which size,
    // colour and alignment show up as the field's own properties.
    eval(R"(
        field = UI.TextField()
        local format = field.textFormat
        format.size = 40
        format.color = '#ff0000'
        format.verticalAlign = UI.VertAlign.Bottom
        field.textFormat = format
    )");
    EXPECT_EQ(eval("return field.fontSize").asInteger(), 40);
    EXPECT_EQ(eval("return field.color").asString(), "#ff0000");
    EXPECT_EQ(eval("return field.verticalAlign").asInteger(), 2);
    // A size of 0 is refused with an error, and the field keeps the look it had, as the next line
    // checks.
    EXPECT_THROW(eval("local f = UI.TextFormat(); f.size = 0; field.textFormat = f"), lua::Error);
    EXPECT_EQ(eval("return field.fontSize").asInteger(), 40) << "a refused format changes nothing";
}

TEST_F(ToolkitScriptsTest, GesturesAndScrollingFromScripts) {
    // Four rows of 50 make 200 of content in a view of 100, so the pane can scroll by at most 100.
    // Dragging up by 30 moves the position to 30. The press comes last and is left down, so that
    // the following engine step counts as holding.
    eval(R"(
        bag = UI.Component()
        bag.name = 'Bag'
        bag:SetSize(100, 100)
        UI.Root.Instance:AddChild(bag)
        for i = 0, 3 do
            local row = UI.Graph(); row.name = 'row' .. i; row:SetSize(100, 50); row:SetXY(0, i * 50); bag:AddChild(row)
        end
        pane = bag:SetScrollPane(UI.ScrollType.Vertical)
        hold = UI.LongPressGesture(bag)
        hold.trigger = 0.2
        held = 0
        hold.onAction:Add(function() held = held + 1 end)
        UI.Input.Drag('Bag/row1', 0, -30)
        UI.Input.Press('Bag/row0')
    )");
    EXPECT_EQ(eval("return pane.posY").asNumber(), 30);
    // 0.25 seconds is past the trigger of 0.2, so the hold acts once before the release.
    engine.step(0.25);
    eval("UI.Input.Release('Bag/row0')");
    EXPECT_EQ(eval("return held").asInteger(), 1);
    // percY runs from 0 to 1 over the scrollable range, and 1 is the full 200 - 100.
    EXPECT_EQ(eval("pane.percY = 1; return pane.posY").asNumber(), 100);
    EXPECT_THROW(eval("UI.Input.Pinch('Bag', -1)"), lua::Error);
    EXPECT_EQ(eval("return UI.EaseType.OutQuad").asInteger(), 5);
}

}  // namespace
