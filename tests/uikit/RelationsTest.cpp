// RelationsTest — every relation type following a sibling that moves and
// resizes, and the parent that resizes; the stage following relations deep
// in its tree while subtrees move, leave and come back, and holders go.
#include "platform/ui/Relations.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "UiKitFixture.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Stage.h"

namespace {

using RelationsTest = UiKitFixture;
using enum ui::RelationType;

// Compared with exact float equality. That works because every expected value is a whole number,
// also where a relation follows half of a growth: the halves of 6, 8, 20 and 10 are 3, 4, 10 and
// 5.
struct Box {
    float x, y, width, height;
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets a failed EXPECT_EQ print the four numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

Box boxOf(const ui::Object& o) { return {o.x, o.y, o.width, o.height}; }

// The owner starts at (10, 10, 30, 30).  The sibling moves by (5, 7) and
// grows by (6, 8); the parent grows by (20, 10).
struct Case {
    ui::RelationType type;
    // Example for Left_Center: the sibling's centre moves by 5 plus half of 6, which is 8, so x
    // goes from 10 to 18. The Ext types move one edge and leave the opposite one: for
    // LeftExt_Right the sibling's right edge moves by 5 + 6 = 11, so x becomes 21 and the width
    // 19, with the owner's right edge still at 40.
    Box afterSibling;
    // Counted from the starting box again, not from afterSibling. Only the parent's growth
    // matters, so Left_Left leaves the owner alone and Left_Right moves it by the full 20.
    Box afterParent;
};

TEST_F(RelationsTest, EachTypeFollowsASiblingAndTheParent) {
    const Case cases[] = {
        {Left_Left, {15, 10, 30, 30}, {10, 10, 30, 30}},
        {Left_Center, {18, 10, 30, 30}, {20, 10, 30, 30}},
        {Left_Right, {21, 10, 30, 30}, {30, 10, 30, 30}},
        {Center_Center, {18, 10, 30, 30}, {20, 10, 30, 30}},
        {Right_Left, {15, 10, 30, 30}, {10, 10, 30, 30}},
        {Right_Center, {18, 10, 30, 30}, {20, 10, 30, 30}},
        {Right_Right, {21, 10, 30, 30}, {30, 10, 30, 30}},
        {Top_Top, {10, 17, 30, 30}, {10, 10, 30, 30}},
        {Top_Middle, {10, 21, 30, 30}, {10, 15, 30, 30}},
        {Top_Bottom, {10, 25, 30, 30}, {10, 20, 30, 30}},
        {Middle_Middle, {10, 21, 30, 30}, {10, 15, 30, 30}},
        {Bottom_Top, {10, 17, 30, 30}, {10, 10, 30, 30}},
        {Bottom_Middle, {10, 21, 30, 30}, {10, 15, 30, 30}},
        {Bottom_Bottom, {10, 25, 30, 30}, {10, 20, 30, 30}},
        {Width, {10, 10, 36, 30}, {10, 10, 50, 30}},
        {Height, {10, 10, 30, 38}, {10, 10, 30, 40}},
        {Size, {10, 10, 36, 38}, {10, 10, 50, 40}},
        {LeftExt_Left, {15, 10, 25, 30}, {10, 10, 30, 30}},
        {LeftExt_Right, {21, 10, 19, 30}, {30, 10, 10, 30}},
        {RightExt_Left, {10, 10, 35, 30}, {10, 10, 30, 30}},
        {RightExt_Right, {10, 10, 41, 30}, {10, 10, 50, 30}},
        {TopExt_Top, {10, 17, 30, 23}, {10, 10, 30, 30}},
        {TopExt_Bottom, {10, 25, 30, 15}, {10, 20, 30, 20}},
        {BottomExt_Top, {10, 10, 30, 37}, {10, 10, 30, 30}},
        {BottomExt_Bottom, {10, 10, 30, 45}, {10, 10, 30, 40}},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure shows the number of the relation type.
        SCOPED_TRACE(static_cast<int>(c.type));
        auto parent = std::make_shared<ui::Component>();
        parent->setSize(400, 300);
        auto sibling = std::make_shared<ui::Graph>(), owner = std::make_shared<ui::Graph>();
        sibling->setXY(100, 50), sibling->setSize(40, 20);
        owner->setXY(10, 10), owner->setSize(30, 30);
        parent->addChild(sibling), parent->addChild(owner);
        ui::Relations& relations = owner->relations();
        // Added twice, it is there and applies once.
        relations.add(*sibling, c.type);
        relations.add(*sibling, c.type);
        EXPECT_EQ(relations.size(), 1u);

        // Changes count from the sibling's box at the time of add(), so the sibling must have its
        // starting box before the relation is made. There is no stage in this test, and nothing
        // follows until apply() is called.
        sibling->setXY(105, 57), sibling->setSize(46, 28);
        relations.apply();
        EXPECT_EQ(boxOf(*owner), c.afterSibling) << "after the sibling";
        relations.apply();
        EXPECT_EQ(boxOf(*owner), c.afterSibling) << "nothing changed since";

        // The sibling's relation has to go before the owner is put back and tied to the parent, so
        // that the second result shows the parent's effect alone.
        relations.clearAll();
        owner->setXY(10, 10), owner->setSize(30, 30);
        relations.add(*parent, c.type);
        parent->setSize(420, 310);
        relations.apply();
        EXPECT_EQ(boxOf(*owner), c.afterParent) << "after the parent";
    }
}

TEST_F(RelationsTest, TheStageFollowsRelationsWhereverTheirSubtreeGoes) {
    ui::Stage& stage = ui::Stage::instance();
    ui::Root& root = stage.root();
    // One call is one frame of the stage. Relations are applied in it, so every change to the
    // target below needs a frame() before its result can be read.
    auto frame = [&] { stage.update(1.0 / 30); };
    auto outer = std::make_shared<ui::Component>(), inner = std::make_shared<ui::Component>();
    auto target = std::make_shared<ui::Graph>(), first = std::make_shared<ui::Graph>();
    inner->addChild(target), inner->addChild(first);
    first->relations().add(*target, Left_Left);
    outer->addChild(inner);
    root.addChild(std::make_shared<ui::Graph>());  // a sibling without relations before it
    root.addChild(outer);
    // relationHolders() counts the objects with relations in a whole subtree, here just `first`.
    // The tests below check that the count stays right in every ancestor as subtrees move.
    EXPECT_EQ(root.relationHolders(), 1u);

    // The field is written directly, with no setter that could report the change, so the frame has
    // to find it by comparing.
    target->x = 5;
    frame();
    EXPECT_EQ(first->x, 5) << "two levels down";

    auto second = std::make_shared<ui::Graph>();
    inner->addChild(second);
    second->relations().add(*target, Top_Top);
    EXPECT_EQ(root.relationHolders(), 2u) << "relations made on the stage count";
    auto other = std::make_shared<ui::Component>();
    root.addChild(other);
    // `inner` is still a child of `outer` here. Adding it elsewhere takes it out of the old
    // parent, and both of its holders move from one count to the other.
    other->addChild(inner);
    EXPECT_EQ(outer->relationHolders(), 0u);
    EXPECT_EQ(other->relationHolders(), 2u);
    target->x = 8, target->y = 4;
    frame();
    EXPECT_EQ(first->x, 8) << "moved to another parent";
    EXPECT_EQ(second->y, 4);

    inner->removeFromParent();
    EXPECT_EQ(root.relationHolders(), 0u);
    // The last position followed was 8, and it stays the base while the subtree is away. Back on
    // the stage the missing 12 is made up in one frame, which gives 20.
    target->x = 20;
    frame();
    EXPECT_EQ(first->x, 8) << "off the stage";
    outer->addChildAt(inner, 0);
    frame();
    EXPECT_EQ(first->x, 20) << "back on the stage, it catches up";

    first->dispose();
    EXPECT_EQ(root.relationHolders(), 1u);
    target->y = 9;
    frame();
    EXPECT_EQ(second->y, 9) << "the holder beside a disposed one";

    // Removing children only detaches them: `second` keeps its relation and counts again as soon
    // as it is added back. Disposing `outer` below goes down through `inner` and ends the relation
    // itself.
    inner->removeChildren();
    EXPECT_EQ(inner->relationHolders(), 0u);
    EXPECT_EQ(root.relationHolders(), 0u);
    inner->addChild(target), inner->addChild(second);
    EXPECT_EQ(root.relationHolders(), 1u);
    outer->dispose();
    EXPECT_EQ(root.relationHolders(), 0u);
    EXPECT_EQ(second->relationHolders(), 0u) << "disposal drops the relations";
}

}  // namespace
