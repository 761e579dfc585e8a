// ComponentPeerTest — Lua peers: "ctor" after construction with the
// "_"-named children filled in, "DisposeRegister" before the children go,
// the release after the last child, and a peer whose environment is gone.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "platform/ui/ObjectFactory.h"

namespace {

// Gives components Lua tables as peers and checks when the toolkit calls into them and lets go of
// them. Peers made by peer() append a line to the global Lua table calls for each "ctor" and
// "DisposeRegister", and calls() copies that table into a C++ vector, so the tests compare whole
// call sequences. SetUp creates the table anew, and it must exist before a peer is called.
class ComponentPeerTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        addMain();
        eval("calls = {}");
    }
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        const lua::Table list = lua.globals().get("calls").asTable();
        for (std::size_t i = 1; i <= list.length(); ++i) out.push_back(list.get(lua_Integer(i)).asString());
        return out;
    }
    // A peer table recording its calls under `tag`.
    lua::Table peer(const std::string& tag) {
        // The table is an upvalue of its own functions, so ctor can look at the fields the toolkit
        // has put there by the time it runs, and DisposeRegister can check that its argument is
        // this same table.
        return eval("local tag = '" + tag +
                    "'\n"
                    "local peer = {}\n"
                    "function peer.ctor(c) calls[#calls+1] = tag .. ':ctor:' .. c.name .. ':' .. tostring(peer._title ~= nil)"
                    " .. tostring(peer._icon ~= nil) .. tostring(peer.frame ~= nil) end\n"
                    "function peer.DisposeRegister(p) calls[#calls+1] = tag .. ':dispose:' .. tostring(p == peer) end\n"
                    "return peer")
            .asTable();
    }
};

TEST_F(ComponentPeerTest, CtorRunsLastWithTheUnderscoreChildrenInThePeer) {
    const lua::Table table = peer("card");
    // The extension sets the peer while the component is being constructed, before its children
    // exist. The ctor call therefore has to come later, once the package has built them.
    ui::ObjectFactory::setPackageItemExtension("ui://Main/Card", [&] {
        auto component = std::make_shared<ui::Component>();
        component->SetLuaPeer(table);
        return component;
    });
    const auto card = create("Card");
    // The three flags stand for _title, _icon and frame: the two children with a leading
    // underscore are in the peer, while frame is not.
    EXPECT_EQ(calls(), std::vector<std::string>{"card:ctor:Card:truetruefalse"});
    EXPECT_EQ(table.get("_title").asObject<ui::Object>(), card->getChild("_title"));
}

TEST_F(ComponentPeerTest, DisposalCallsDisposeRegisterFirstAndReleasesThePeerAfterTheLastChild) {
    const auto parent = std::make_shared<ui::Component>();
    parent->SetLuaPeer(peer("parent"));
    for (const char* name : {"first", "second"}) {
        auto child = std::make_shared<ui::Component>();
        child->setName(name);
        child->SetLuaPeer(peer(name));
        parent->addChild(child);
    }
    // This reference keeps the first child alive past its parent's disposal, so that destroyed()
    // can still be asked below.
    const std::shared_ptr<engine::Object> first = parent->getChildAt(0)->shared_from_this();
    // Watched through a weak table, so that only the component holds the peer.
    eval("watched = setmetatable({}, { __mode = 'v' })");
    lua.globals().get("watched").asTable().set("parent", lua::Value(parent->luaPeer()));
    parent->dispose();
    EXPECT_EQ(calls(), (std::vector<std::string>{"parent:dispose:true", "second:dispose:true", "first:dispose:true"}))
        << "the parent's peer first, then the children from the last to the first";
    EXPECT_TRUE(first->destroyed());
    EXPECT_TRUE(parent->luaPeer().empty());
    // A weak entry goes away only when the collector runs. The peer and its functions refer to
    // each other, so dropping the component's reference does not clear the entry by itself.
    eval("collectgarbage() collectgarbage()");
    EXPECT_TRUE(eval("return watched.parent == nil").asBoolean()) << "the peer's reference was released";
    EXPECT_EQ(parent->numChildren(), 0u);
}

TEST_F(ComponentPeerTest, APeerWithoutAnEnvironmentIsNeitherCalledNorReleased) {
    auto component = std::make_shared<ui::Component>();
    {
        // The peer comes from a second environment that is disposed and goes out of scope before
        // the component is. Disposal must notice this and leave the table alone, since both a call
        // and a release would reach into a Lua state that has ended.
        lua::Env other;
        const lua::Table stale =
            other.run("return { DisposeRegister = function() error('must not run') end }", "peer").front().asTable();
        component->SetLuaPeer(stale);
        other.dispose();
    }
    EXPECT_NO_THROW(component->dispose());
    EXPECT_TRUE(component->isDisposed());
    EXPECT_TRUE(component->luaPeer().empty());
}

TEST_F(ComponentPeerTest, AComponentWithoutAPeerMakesNoLuaCall) {
    const auto card = create("Card");
    // Without a peer, CallLua has nothing to call and must simply return, and the same goes for
    // the peer call during disposal.
    card->CallLua("ctor", {});
    card->dispose();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(card->isDisposed());
}

}  // namespace
