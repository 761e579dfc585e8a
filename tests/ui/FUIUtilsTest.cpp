// FUIUtilsTest — extensions built through Lua, the log console, fonts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "UiFixture.h"
#include "base/World.h"
#include "platform/ui/Fonts.h"
#include "ui/FUIUtils.h"

namespace {

using KSFramework::FUIUtils;

// Exercises the static FUIUtils helpers against the toolkit and the engine: script extensions for
// package items, the in-game log console, font replacement and quitting. The console tests
// subscribe with StartLogConsole, write lines through base::Console and read them back newest
// first. The recorded lines belong to the current world, which is why one test enters a second
// world and another passes its world to a worker thread.
class FUIUtilsTest : public UiFixture {};

TEST_F(FUIUtilsTest, AnExtensionBuildsTheItemAsItsBaseTypeWithThePeerExtendReturns) {
    eval(R"(
        Card = {}
        function Card.Extend(component, url)
            local peer = { url = url }
            function peer.ctor(c) calls[#calls+1] = 'ctor ' .. c.kind .. ' ' .. tostring(peer._title ~= nil) .. ' ' .. tostring(peer._icon ~= nil) end
            calls[#calls+1] = 'extend ' .. component.kind .. ' ' .. url
            return peer
        end
        KSFramework.FUIUtils.SetExtension('ui://Main/Card', UI.Label, Card)
        card = UI.Package.CreateObject('Main', 'Card')
    )");
    // Extend runs first and supplies the peer; its ctor runs afterwards, when _title and _icon are
    // already set on it, hence the two trues.
    EXPECT_EQ(calls(), (std::vector<std::string>{"extend label ui://Main/Card", "ctor label true true"}));
    EXPECT_EQ(eval("return card.peer.url").asString(), "ui://Main/Card");
    EXPECT_THROW(eval("KSFramework.FUIUtils.SetExtension('ui://Main/Card', {}, Card)"), lua::Error);
    // A table without Extend is accepted here and fails only when an item is created, whereas a
    // wrong base type is refused on registration.
    eval("KSFramework.FUIUtils.SetExtension('ui://Main/Card', UI.Component, {})");
    EXPECT_THROW(eval("UI.Package.CreateObject('Main', 'Card')"), lua::Error) << "no Extend is an error";
}

TEST_F(FUIUtilsTest, TheConsoleKeepsTheNewestHundredLinesNewestFirst) {
    FUIUtils::StartLogConsole();
    for (int i = 1; i <= 150; ++i) base::Console::log("line " + std::to_string(i));
    const auto lines = FUIUtils::GetConsole();
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "line 150");
    EXPECT_EQ(lines.back(), "line 51");
    EXPECT_EQ(eval("return KSFramework.FUIUtils.GetConsole()[1]").asString(), "line 150");
}

TEST_F(FUIUtilsTest, LinesFromAnotherThreadArriveWholeWhileTheMainThreadReads) {
    FUIUtils::StartLogConsole();
    std::atomic<bool> done = false;
    // The world is looked up on the test's thread when the lambda is built, then passed to write
    // explicitly, so the worker does not depend on a current world of its own.
    std::thread writer([&done, &world = base::World::current()] {
        for (int i = 0; i < 3000; ++i) base::Console::write(world, base::Severity::Log, "worker line");
        done = true;
    });
    bool whole = true;
    // Reads while the worker writes; a line caught half written would differ from the expected
    // text and clear the flag. An empty console leaves it true.
    while (!done)
        for (const std::string& line : FUIUtils::GetConsole()) whole = whole && line == "worker line";
    // Must come before the thread object is destroyed, since destroying a joinable std::thread
    // terminates the program.
    writer.join();
    EXPECT_TRUE(whole);
    const auto lines = FUIUtils::GetConsole();
    EXPECT_EQ(lines.size(), 100u);
}

TEST_F(FUIUtilsTest, AnotherClientsLinesStayInItsOwnConsole) {
    FUIUtils::StartLogConsole();
    {
        base::World other;
        // Declared after the world it enters, so it is left first when the block closes and the
        // outer world is current again.
        base::WorldScope scope(other);
        FUIUtils::StartLogConsole();
        base::Console::log("the other client's line");
        EXPECT_EQ(FUIUtils::GetConsole(), std::vector<std::string>{"the other client's line"});
    }
    base::Console::log("our line");
    EXPECT_EQ(FUIUtils::GetConsole(), std::vector<std::string>{"our line"})
        << "the other's line is not ours, and its ended console took no more";
}

TEST_F(FUIUtilsTest, EverySubscriptionRecordsEachLineOnceMore) {
    FUIUtils::StartLogConsole();
    FUIUtils::StartLogConsole();
    base::Console::log("twice");
    // Guards the two index reads below: two subscriptions must have stored the one line twice.
    ASSERT_GE(FUIUtils::state().linkList->size(), 2u);
    EXPECT_EQ((*FUIUtils::state().linkList)[0], "twice");
    EXPECT_EQ((*FUIUtils::state().linkList)[1], "twice");
}

TEST_F(FUIUtilsTest, ReplaceFontServesTheNewFontUnderTheOldName) {
    // The font registered first points at a path under the root that is only a placeholder; the
    // check below sees the replacement's own name when asking for "Title".
    ui::Fonts::registerFont(std::make_shared<ui::Font>(ui::Font{"Title", "/nowhere.ttf"}));
    FUIUtils::ReplaceFont("Title", "DejaVuSans-Bold");
    const auto font = ui::Fonts::getFont("Title");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "DejaVuSans-Bold");
}

TEST_F(FUIUtilsTest, QuitGameAsksTheEngineToQuit) {
    eval("KSFramework.FUIUtils.QuitGame()");
    // Quitting is only requested, so the test carries on and can read the flag.
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
