// TwoClientsTest — two clients running the toolkit at once, one thread and
// one client world each: each keeps its own packages, translations, content
// scale, stage, timers and tweens, numbers its timers as a client running
// alone does, and draws the same picture it draws alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Component.h"
#include "platform/ui/Package.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Tweens.h"
#include "support/UiToolkitState.h"

namespace {

struct Client {
    std::string note;  // the translation of the bag's note
    int designWidth;
};

struct Seen {
    std::vector<std::uint64_t> timerIds;
    int timerCalls = 0;
    float tweenValue = 0;
    std::string note;
    float scaleFactor = 0;
    std::vector<std::string> packages;
    base::Bytes picture;

    friend bool operator==(const Seen&, const Seen&) = default;
};

// Ten frames of a client showing the fixture's bag, in the world current on
// the calling thread.
Seen runClient(const Client& client) {
    engine::Engine engine;
    engine.settings().screenWidth = 270;
    engine.settings().screenHeight = 480;
    ui::Package::addPackage(testing_support::readFixture("uikit/Main.uipackage"), testing_support::mainPackageAssets());
    ui::Translations::setStringsSource("<resources><string name=\"ab-cd-ef\">" + client.note + "</string></resources>");
    ui::Root::setContentScaleFactor(client.designWidth, 480, ui::ScreenMatchMode::MatchWidth);
    ui::Stage::instantiate();
    ui::Root& root = ui::Stage::instance().root();
    const auto bag = std::dynamic_pointer_cast<ui::Component>(ui::Package::createObject("Main", "BagWin"));
    root.addChild(bag);
    Seen seen;
    for (int i = 0; i < 3; ++i) seen.timerIds.push_back(ui::Timers::add(0.1, 0, [&seen] { ++seen.timerCalls; }));
    const auto tweener = ui::Tweens::to(0, 100, 1);
    for (int frame = 0; frame < 10; ++frame) engine.step(0.05);
    seen.tweenValue = tweener->value();
    seen.note = bag->getChild("note")->text();
    seen.scaleFactor = root.scaleFactor();
    seen.packages = ui::Package::packageNames();
    seen.picture = ui::Painter::renderPng(root);
    return seen;
}

// The client run on a thread of its own, in a world of its own.
struct ClientThread {
    explicit ClientThread(Client client)
        : thread([this, client] {
              try {
                  base::World world;
                  base::WorldScope scope(world);
                  seen = runClient(client);
              } catch (...) {
                  failure = std::current_exception();
              }
          }) {}

    Seen seen;
    std::exception_ptr failure;
    std::thread thread;
};

TEST(TwoClientsTest, EachClientKeepsItsOwnToolkitAndRunsAsItDoesAlone) {
    const Client first{"first client", 270}, second{"second client", 135};
    const Seen alone = runClient(first);
    ASSERT_EQ(alone.timerIds, (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_GT(alone.timerCalls, 0);

    ClientThread a(first), b(second);
    a.thread.join();
    b.thread.join();
    if (a.failure) std::rethrow_exception(a.failure);
    if (b.failure) std::rethrow_exception(b.failure);

    EXPECT_TRUE(a.seen == alone) << "the first client saw what it sees alone";
    EXPECT_EQ(b.seen.timerIds, alone.timerIds) << "each client numbers its own timers";
    EXPECT_EQ(b.seen.timerCalls, alone.timerCalls);
    EXPECT_EQ(b.seen.tweenValue, alone.tweenValue);
    EXPECT_EQ(b.seen.packages, (std::vector<std::string>{"Main"})) << "one package each, never the other's";
    EXPECT_EQ(a.seen.note, "first client");
    EXPECT_EQ(b.seen.note, "second client");
    EXPECT_FLOAT_EQ(a.seen.scaleFactor, 1);
    EXPECT_FLOAT_EQ(b.seen.scaleFactor, 2);
    EXPECT_NE(a.seen.picture, b.seen.picture);
}

}  // namespace
