// AtlasSpritesTest — images of atlas sprites: the atlas is requested once,
// however many images want it, and a late delivery shows only where it is
// still wanted.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiKitFixture.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteAtlasRequests.h"
#include "platform/ui/Image.h"

namespace {

// Checks how images wait for a sprite atlas that arrives later. The fixture subscribes a handler
// that answers nothing at once: it notes the requested name and keeps the deliver function. Tests
// then change or dispose of images in between and call deliverAll() to play the late arrival. That
// gives them control over the order of request, change and delivery.
class AtlasSpritesTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        engine::SpriteAtlasRequests::subscribe(
            [this](const std::string& name, const engine::SpriteAtlasRequests::Deliver& deliver) {
                requested.push_back(name);
                pending.push_back(deliver);
            });
    }
    void deliverAll(const std::shared_ptr<engine::SpriteAtlas>& atlas) {
        // The list is emptied before any function runs, so a request made during delivery is kept
        // for the next round and does not alter the vector being walked.
        for (const auto& deliver : std::exchange(pending, {})) deliver(atlas);
    }
    // Two 32 x 32 regions side by side fill the 64 x 32 texture, so a sprite's width differs from
    // the width of the whole texture.
    static std::shared_ptr<engine::SpriteAtlas> icons() {
        return std::make_shared<engine::SpriteAtlas>("icons", std::make_shared<engine::Texture2D>("icons", 64, 32),
                                                     std::vector<engine::SpriteRegion>{{"sword", {0, 0, 32, 32}},
                                                                                       {"shield", {32, 0, 32, 32}}});
    }
    std::vector<std::string> requested;
    std::vector<engine::SpriteAtlasRequests::Deliver> pending;
};

TEST_F(AtlasSpritesTest, OneRequestServesEveryImageThatWaitsAndLaterOnesAtOnce) {
    auto sword = std::make_shared<ui::Image>();
    auto shield = std::make_shared<ui::Image>();
    auto gone = std::make_shared<ui::Image>();
    auto changed = std::make_shared<ui::Image>();
    // Three images wait for the same sprite and shield for another; together they cause a single
    // request, since it is made per atlas.
    for (const auto& image : {sword, gone, changed}) image->setSprite("Icons", "sword");
    shield->setSprite("Icons", "shield");
    EXPECT_EQ(requested, std::vector<std::string>{"Icons"});
    EXPECT_EQ(sword->sprite(), nullptr) << "nothing before the atlas comes";

    // Disposed while still waiting, so the delivery below meets an image that no longer wants its
    // sprite.
    gone->dispose();
    auto other = std::make_shared<engine::Texture2D>("other", 4, 4);
    changed->setTexture(other);
    const auto atlas = icons();
    deliverAll(atlas);
    EXPECT_EQ(sword->sprite(), atlas->getSprite("sword"));
    // 32 is the width of the sword region, not the 64 of the texture.
    EXPECT_EQ(sword->width, 32) << "sized by the sprite";
    EXPECT_EQ(shield->sprite(), atlas->getSprite("shield"));
    EXPECT_EQ(changed->sprite(), nullptr) << "set since: the late sprite is not shown";
    EXPECT_EQ(changed->texture(), other);

    auto later = std::make_shared<ui::Image>();
    later->setSprite("Icons", "shield");
    EXPECT_EQ(later->sprite(), atlas->getSprite("shield")) << "a held atlas serves at once";
    EXPECT_EQ(requested.size(), 1u);
}

TEST_F(AtlasSpritesTest, AnAtlasDeliveredNullIsAskedForAgainAndScriptsNameSprites) {
    auto image = std::make_shared<ui::Image>();
    image->setSprite("Icons", "sword");
    // A null delivery ends the pending request without storing an atlas, so the next SetSprite
    // asks again and the count reaches 2.
    deliverAll(nullptr);
    EXPECT_EQ(image->sprite(), nullptr);
    lua.globals().set("image", image);
    eval("image:SetSprite('Icons', 'shield')");
    ASSERT_EQ(requested.size(), 2u);
    const auto atlas = icons();
    deliverAll(atlas);
    EXPECT_EQ(image->sprite(), atlas->getSprite("shield"));
}

// Uses no fixture, so no handler is subscribed here; the request finds nobody and the image stays
// empty.
TEST(AtlasSpritesWithoutHandler, AnImageWithNobodyToAskShowsNothing) {
    auto image = std::make_shared<ui::Image>();
    image->setSprite("Icons", "sword");
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(image->texture(), nullptr);
}

}  // namespace
