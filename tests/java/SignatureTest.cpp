/*
 * Checks the conversion between method descriptors and Java types in both directions, and the
 * building of a signature from argument values. No registry is involved, so the tests need no
 * fixture.
 */
#include "platform/java/JavaError.h"
#include "platform/java/Signature.h"

#include <gtest/gtest.h>

using java::JavaError;
using java::Signature;
using java::Type;
using java::Value;

TEST(Signature, ParsesEverySupportedTypeAndPrintsTheSameDescriptor) {
    const char* descriptors[] = {
        "()V",
        "(Ljava/lang/String;I)V",
        "(ZIJ[J[B)Z",
        "(Landroid/graphics/Rect;)Landroid/os/Build$VERSION;",
        "()Ljava/lang/String;",
        "(ILjava/lang/String;Lcom/example/Action;)[B",
    };
    for (const char* descriptor : descriptors) {
        SCOPED_TRACE(descriptor);
        EXPECT_EQ(Signature::parse(descriptor).descriptor(), descriptor);
    }
    // "[J" is one parameter and an object type runs up to its semicolon, which makes three
    // parameters here. Class names are kept dotted, so "La/B;" reads back as "a.B".
    const Signature parsed = Signature::parse("(Ljava/lang/String;[JLa/B;)I");
    ASSERT_EQ(parsed.params.size(), 3u);
    EXPECT_EQ(parsed.params[0].kind(), Type::String);
    EXPECT_EQ(parsed.params[1].kind(), Type::LongArray);
    EXPECT_EQ(parsed.params[2].className(), "a.B");
    EXPECT_EQ(parsed.result.kind(), Type::Int);
}

TEST(Signature, RefusesMalformedAndUnsupportedDescriptors) {
    // Among these are void as a parameter, text after the result, array and number types that are
    // not supported, and class names that are dotted, empty or lack the semicolon.
    const char* bad[] = {
        "",           "V",        "(I",        "(I)",      "(V)V",     "(I)VV",
        "(D)V",       "([I)V",    "(Ljava/lang/String)V",   "(La.B;)V", "(L;)V",
        "()Q",
    };
    for (const char* descriptor : bad) {
        SCOPED_TRACE(descriptor);
        try {
            (void)Signature::parse(descriptor);
            ADD_FAILURE() << "accepted";
        } catch (const JavaError& error) {
            EXPECT_EQ(error.kind(), JavaError::Kind::BadDefinition);
            // For the empty descriptor this holds trivially, since an empty string is found in any
            // text.
            EXPECT_NE(std::string(error.what()).find(descriptor), std::string::npos) << error.what();
        }
    }
}

TEST(Signature, OfArgumentsUsesTheirTypesNullsIncluded) {
    // The empty optional still yields a String parameter, because its type comes from the C++ type
    // and not from the content.
    const auto args = java::valuesOf(std::string("a"), 1, std::optional<std::string>(), std::int64_t{2});
    EXPECT_EQ(Signature::of(args, Type::Boolean).descriptor(), "(Ljava/lang/String;ILjava/lang/String;J)Z");
    // A default Value is void, which cannot be the type of an argument.
    EXPECT_THROW((void)Signature::of({Value()}, Type::Void), JavaError);
}
