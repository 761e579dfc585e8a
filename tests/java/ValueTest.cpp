/*
 * Checks how C++ values become typed Java values and are read back, how nulls behave, how values
 * print, and which types accept each other. The common rule is strictness: a read must name the
 * type the value has, and a null can only be read as an optional. Values stand on their own, so no
 * registry or fixture is needed.
 */
#include "platform/java/JavaError.h"
#include "platform/java/JavaType.h"
#include "platform/java/Value.h"

#include <gtest/gtest.h>

#include <optional>

using java::JavaError;
using java::JavaType;
using java::Type;
using java::Value;

namespace {

// Sends a value to Java and back. T is deduced from the argument, so the spelling at the call,
// such as std::int32_t{-7}, picks the mapping under test.
template <class T>
void expectRoundTrip(const T& cpp, const std::string& descriptor) {
    SCOPED_TRACE(descriptor);
    const Value value = Value::of(cpp);
    EXPECT_EQ(value.type().descriptor(), descriptor);
    EXPECT_FALSE(value.isNull());
    EXPECT_EQ(value.as<T>(), cpp);
}

// A missing error is recorded as a failure; the returned Thrown is then only a placeholder.
JavaError::Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JavaError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no JavaError";
    return JavaError::Kind::Thrown;
}

}  // namespace

TEST(Value, EachCppTypeMapsToItsJavaTypeAndBack) {
    expectRoundTrip(true, "Z");
    expectRoundTrip(std::int32_t{-7}, "I");
    // One shifted by 40 does not fit 32 bits, so a cut to int would show.
    expectRoundTrip(std::int64_t{1} << 40, "J");
    expectRoundTrip(std::string("héllo"), "Ljava/lang/String;");
    expectRoundTrip(std::vector<std::int64_t>{1, -2, 3}, "[J");
    // Zero and 255 are the ends of the byte range; the zero also shows that the content does not
    // stop at a null byte.
    expectRoundTrip(base::Bytes{0, 255, 7}, "[B");
    expectRoundTrip(std::optional<std::string>("x"), "Ljava/lang/String;");
    // 64-bit C++ integers of every spelling are Java longs, 32-bit ones ints.
    EXPECT_EQ(Value::of(5LL).type().kind(), Type::Long);
    // Holds where long has 64 bits, as on 64-bit Linux, Android and macOS.
    EXPECT_EQ(Value::of(5L).type().kind(), Type::Long);
    EXPECT_EQ(Value::of(5).type().kind(), Type::Int);
}

TEST(Value, StringSpellingsAreJavaStringsAndNullCharPointerIsANullString) {
    EXPECT_EQ(Value::of("abc"), Value::ofString("abc"));
    EXPECT_EQ(Value::of(std::string_view("abc")), Value::ofString("abc"));
    // A std::string must not be built from a null pointer, so this case needs its own handling.
    // The static type still makes it a String.
    const char* none = nullptr;
    const Value null = Value::of(none);
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.type().kind(), Type::String);
    EXPECT_EQ(null.as<std::optional<std::string>>(), std::nullopt);
}

TEST(Value, NullsKeepTheirTypeAndReadOnlyAsOptional) {
    const Value nullString = Value::of(std::optional<std::string>());
    const Value nullBytes = Value::of(std::optional<base::Bytes>());
    const Value nullRect = Value::null(JavaType::object("android.graphics.Rect"));
    EXPECT_EQ(nullString.type().descriptor(), "Ljava/lang/String;");
    EXPECT_EQ(nullBytes.type().descriptor(), "[B");
    EXPECT_EQ(nullRect.type().descriptor(), "Landroid/graphics/Rect;");
    // Equality includes the type: two nulls of different types are not equal.
    EXPECT_NE(nullString, nullBytes);
    EXPECT_EQ(nullBytes.as<std::optional<base::Bytes>>(), std::nullopt);
    EXPECT_EQ(kindOf([&] { (void)nullString.as<std::string>(); }), JavaError::Kind::NullValue);
    EXPECT_EQ(kindOf([&] { (void)nullRect.asInstance(); }), JavaError::Kind::NullValue);
    // An int is a primitive and has no null, so the request itself is a type error.
    EXPECT_EQ(kindOf([] { (void)Value::null(Type::Int); }), JavaError::Kind::WrongType);
}

TEST(Value, ReadingAnotherTypeIsAnErrorNamingBoth) {
    const Value five = Value::ofInt(5);
    try {
        (void)five.as<std::int64_t>();
        FAIL() << "an int read as long";
    } catch (const JavaError& error) {
        EXPECT_EQ(error.kind(), JavaError::Kind::WrongType);
        // Even an int is not widened to a long. The message gives the expected type first and then
        // the value in its printed form.
        EXPECT_STREQ(error.what(), "expected a Java long, got (int) 5");
    }
    EXPECT_EQ(kindOf([&] { (void)five.as<bool>(); }), JavaError::Kind::WrongType);
    EXPECT_EQ(kindOf([] { (void)Value::ofString("1").asInt(); }), JavaError::Kind::WrongType);
    // An optional read still checks the type of a value that is not null.
    EXPECT_EQ(kindOf([&] { (void)five.as<std::optional<std::string>>(); }), JavaError::Kind::WrongType);
}

TEST(Value, PrintsWithItsJavaType) {
    EXPECT_EQ(Value().toString(), "void");
    EXPECT_EQ(Value::ofBoolean(false).toString(), "(boolean) false");
    EXPECT_EQ(Value::ofLong(-3).toString(), "(long) -3");
    EXPECT_EQ(Value::ofString("a b").toString(), "(java.lang.String) \"a b\"");
    EXPECT_EQ(Value::ofLongArray({1, 2}).toString(), "(long[]) {1, 2}");
    // Byte arrays print only their length, while long arrays print their elements.
    EXPECT_EQ(Value::ofBytes({1, 2, 3}).toString(), "(byte[]) 3 bytes");
    EXPECT_EQ(Value::null(JavaType::object("a.B")).toString(), "(a.B) null");
}

TEST(JavaType, ClassNamesAreDottedValidatedAndStringIsItsOwnKind) {
    EXPECT_EQ(JavaType::object("android/os/Build$VERSION").className(), "android.os.Build$VERSION");
    EXPECT_EQ(JavaType::object("android.os.Build$VERSION").descriptor(), "Landroid/os/Build$VERSION;");
    // The String class name gives the String kind and not a general object type, so both ways of
    // naming it agree.
    EXPECT_EQ(JavaType::object("java/lang/String").kind(), Type::String);
    // Covers empty parts between dots, a part starting with a digit, and characters a name cannot
    // hold. "La/B;" is a descriptor, not a class name, and is refused for its semicolon.
    for (const char* bad : {"", ".a", "a.", "a..b", "a.1b", "a b", "a;b", "La/B;"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(kindOf([&] { (void)JavaType::object(bad); }), JavaError::Kind::BadDefinition);
    }
}

TEST(JavaType, ObjectExpectationsAcceptAnyClassOnlyThroughJavaLangObject) {
    const JavaType anyObject(Type::Object);
    const JavaType rect = JavaType::object("android.graphics.Rect");
    const JavaType view = JavaType::object("android.view.View");
    EXPECT_TRUE(anyObject.accepts(rect));
    // Acceptance works both ways for the plain Object type, as such a value may well be a Rect.
    // Two named classes have to be the same, so a View is refused.
    EXPECT_TRUE(rect.accepts(anyObject));
    EXPECT_TRUE(rect.accepts(rect));
    EXPECT_FALSE(rect.accepts(view));
    // String is a kind of its own here, so unlike in Java itself the plain Object type does not
    // accept it.
    EXPECT_FALSE(anyObject.accepts(Type::String));
    EXPECT_FALSE(JavaType(Type::Int).accepts(Type::Long));
}
