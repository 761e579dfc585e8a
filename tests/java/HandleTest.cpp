#include "base/World.h"
#include "platform/java/Class.h"
#include "platform/java/JavaError.h"
#include "platform/java/Object.h"
#include "platform/java/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using java::Class;
using java::JavaError;
using java::Object;
using java::Registry;
using java::Value;

namespace {

class JavaHandles : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::define("android.graphics.Rect")
            .field("height", Value::ofInt(0))
            .method("height", "()I", [](const auto& self, const auto&) { return self->field("height"); });
        Registry::define("test.Api")
            .staticField("VERSION", Value::ofInt(3))
            .staticMethod("take", "(Landroid/graphics/Rect;)V", [](const auto&, const auto&) { return Value(); })
            .staticMethod("make", "()Landroid/graphics/Rect;", [](const auto&, const auto&) {
                return Value::ofObject(Registry::newInstance("android.graphics.Rect"));
            });
    }
};

// Returns the message of the JavaError that the action throws. A wrong kind is recorded as a
// failure but the message is still returned; an action that does not throw records a failure and
// gives an empty string, so a comparison with the expected text fails too.
std::string invalidUse(const std::function<void()>& action) {
    try {
        action();
    } catch (const JavaError& error) {
        EXPECT_EQ(error.kind(), JavaError::Kind::InvalidHandle) << error.what();
        return error.what();
    }
    ADD_FAILURE() << "the handle was used";
    return {};
}

}  // namespace

TEST_F(JavaHandles, AReleasedObjectRefusesEveryUse) {
    const Class api("test.Api");
    Object rect = Class("android.graphics.Rect").construct();
    ASSERT_TRUE(rect.valid());
    rect.release();
    rect.release();  // idempotent

    EXPECT_FALSE(rect.valid());
    // The class name outlives the release, which is how the messages below can still name the
    // class.
    EXPECT_EQ(rect.className(), "android.graphics.Rect");
    const std::string expected = "Java object handle of android.graphics.Rect used after release";
    EXPECT_EQ(invalidUse([&] { (void)rect.call<int>("height"); }), expected);
    EXPECT_EQ(invalidUse([&] { (void)rect.get<int>("height"); }), expected);
    EXPECT_EQ(invalidUse([&] { (void)rect.id(); }), expected);
    // Here the released handle is an argument while the receiver is still valid. The refusal has
    // to come before the call is recorded, which the next check confirms.
    EXPECT_EQ(invalidUse([&] { api.callStatic("take", rect); }), expected);
    EXPECT_TRUE(Registry::callsTo("take").empty());
}

TEST_F(JavaHandles, AReleasedClassRefusesEveryUse) {
    Class api("test.Api");
    api.release();
    const std::string expected = "Java class handle of test.Api used after release";
    EXPECT_EQ(invalidUse([&] { (void)api.getStatic<int>("VERSION"); }), expected);
    EXPECT_EQ(invalidUse([&] { (void)api.callStatic<Object>("make"); }), expected);
    EXPECT_EQ(invalidUse([&] { (void)api.construct(); }), expected);
    // None of the three refused uses, construction included, may leave a trace in the call record.
    EXPECT_TRUE(Registry::calls().empty());
}

TEST_F(JavaHandles, EmptyHandlesReferToNothing) {
    const Object noObject;
    const Class noClass;
    EXPECT_FALSE(noObject.valid());
    EXPECT_EQ(invalidUse([&] { noObject.call("height"); }), "empty Java object handle: it refers to no Java object");
    EXPECT_EQ(invalidUse([&] { (void)noClass.getStatic<int>("VERSION"); }),
              "empty Java class handle: it refers to no Java class");
    // A null instance is refused at construction instead of giving an empty handle.
    EXPECT_THROW(Object(nullptr), JavaError);
}

TEST_F(JavaHandles, HandlesOfAnotherWorldAreOutdatedThere) {
    const Class api("test.Api");
    const Object rect = api.callStatic<Object>("make");
    std::optional<Class> leftover;
    {
        base::World other;
        base::WorldScope scope(other);
        Registry::define("test.Api").staticField("VERSION", Value::ofInt(4));

        EXPECT_FALSE(api.valid());
        EXPECT_EQ(invalidUse([&] { (void)api.getStatic<int>("VERSION"); }),
                  "Java class handle of test.Api is outdated: it was made for another client's Java side");
        EXPECT_EQ(invalidUse([&] { (void)rect.call<int>("height"); }),
                  "Java object handle of android.graphics.Rect is outdated: it was made for another client's "
                  "Java side");
        EXPECT_EQ(Class("test.Api").getStatic<int>("VERSION"), 4);
        leftover.emplace("test.Api");
        EXPECT_EQ(Registry::openHandles("test.Api"), 1u);
    }
    // Back in their own world, and counted there alone.
    EXPECT_TRUE(api.valid());
    EXPECT_EQ(api.getStatic<int>("VERSION"), 3);
    EXPECT_EQ(rect.call<int>("height"), 0);
    EXPECT_EQ(Registry::openHandles("test.Api"), 1u);
    EXPECT_FALSE(leftover->valid());
    leftover.reset();
    EXPECT_EQ(Registry::openHandles("test.Api"), 1u);
}

TEST_F(JavaHandles, EveryHandleCountsAsOpenUntilReleasedOrDestroyed) {
    const std::string rect = "android.graphics.Rect";
    Class api("test.Api");
    EXPECT_EQ(Registry::openHandles("test.Api"), 1u);
    {
        Object made = api.callStatic<Object>("make");
        Object copy = made;  // a reference of its own
        EXPECT_EQ(Registry::openHandles(rect), 2u);
        Object moved = std::move(copy);  // transfers, no new reference
        EXPECT_FALSE(copy.valid());
        EXPECT_TRUE(moved.valid());
        EXPECT_EQ(Registry::openHandles(rect), 2u);
        made.release();
        EXPECT_EQ(Registry::openHandles(rect), 1u);
        EXPECT_EQ(moved.call<int>("height"), 0) << "releasing one reference leaves the other usable";
    }
    EXPECT_EQ(Registry::openHandles(rect), 0u);

    // A temporary class handle is gone once its statement ends.
    const Object built = Class(rect).construct();
    EXPECT_EQ(Registry::openHandles(rect), 1u);
    Object assigned;
    assigned = built;
    EXPECT_EQ(Registry::openHandles(rect), 2u);
    assigned = Object();
    EXPECT_EQ(Registry::openHandles(rect), 1u);

    api.release();
    EXPECT_EQ(Registry::openHandles("test.Api"), 0u);
}
