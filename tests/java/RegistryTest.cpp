#include "base/World.h"
#include "platform/java/Class.h"
#include "platform/java/JavaError.h"
#include "platform/java/Registry.h"

#include <gtest/gtest.h>

#include <functional>

using java::Class;
using java::JavaError;
using java::JavaType;
using java::Registry;
using java::Type;
using java::Value;

namespace {

// A valid handler with a void result. The malformed definitions below use it so that the handler
// is not what gets them refused.
Value nothing(const std::shared_ptr<java::Instance>&, const std::vector<Value>&) { return Value(); }

// Returns the kind of the JavaError thrown by the action. Without one it records a failure and
// returns Thrown merely to have a value; other exceptions pass through.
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

using JavaRegistry = ::testing::Test;

TEST_F(JavaRegistry, DottedAndSlashedNamesAreOneClass) {
    auto& dotted = Registry::define("android.os.Build$VERSION");
    // Defining a known name again returns the existing definition, so the addresses are equal and
    // earlier members are kept.
    EXPECT_EQ(&Registry::define("android/os/Build$VERSION"), &dotted);
    EXPECT_EQ(Registry::find("android/os/Build$VERSION").get(), &dotted);
    EXPECT_EQ(Class("android/os/Build$VERSION").name(), "android.os.Build$VERSION");
    // Defining a nested class does not define the class around it.
    EXPECT_EQ(Registry::find("android.os.Build"), nullptr);
}

TEST_F(JavaRegistry, MalformedDefinitionsAreRefused) {
    auto& def = Registry::define("test.Api");
    // One defect per entry: a class name with spaces, an unclosed parameter list, an unsupported
    // parameter type, a method name with parentheses, an empty name, a null handler, a constructor
    // with a result, and two fields without a type, since a default Value is void.
    const std::function<void()> bad[] = {
        [] { Registry::define("not a name"); },
        [&] { def.staticMethod("f", "(I", nothing); },
        [&] { def.method("f", "(F)V", nothing); },
        [&] { def.method("f()", "()V", nothing); },
        [&] { def.method("", "()V", nothing); },
        [&] { def.staticMethod("f", "()V", nullptr); },
        [&] { def.constructor("()I", nothing); },
        [&] { def.staticField("F", Value()); },
        [&] { def.field("f", Value()); },
    };
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        // Adds the index to a failure message, as the lambdas cannot be told apart otherwise.
        SCOPED_TRACE(i);
        EXPECT_EQ(kindOf(bad[i]), JavaError::Kind::BadDefinition);
    }
}

TEST_F(JavaRegistry, FieldsKeepTheirDeclaredType) {
    Registry::define("test.Api")
        .staticField("COUNT", Value::ofInt(1))
        .field("owner", Value::null(JavaType::object("test.Api")))
        .field("anything", Value::null(Type::Object));
    auto& def = *Registry::find("test.Api");
    def.setStaticField("COUNT", Value::ofInt(2));
    EXPECT_EQ(Class("test.Api").getStatic<int>("COUNT"), 2);
    // The value 2 would fit an int, but a long is not converted: the declared type has to match.
    EXPECT_EQ(kindOf([&] { def.setStaticField("COUNT", Value::ofLong(2)); }), JavaError::Kind::WrongType);
    EXPECT_EQ(kindOf([&] { def.setStaticField("MISSING", Value::ofInt(2)); }), JavaError::Kind::NoMember);

    auto api = Registry::newInstance("test.Api");
    // The object now refers to itself. The last test checks that a reset frees such rings.
    api->setField("owner", Value::ofObject(api));
    api->setField("anything", Value::ofObject(Registry::newInstance("test.Api")));
    EXPECT_EQ(kindOf([&] { api->setField("owner", Value::ofString("x")); }), JavaError::Kind::WrongType);
    EXPECT_EQ(kindOf([&] { api->setField("missing", Value::ofInt(1)); }), JavaError::Kind::NoMember);
    EXPECT_EQ(api->field("owner"), Value::ofObject(api));
    EXPECT_EQ(kindOf([] { (void)Registry::newInstance("test.Missing"); }), JavaError::Kind::NoClass);
}

TEST_F(JavaRegistry, TheRecordCanBeFilteredAndCleared) {
    Registry::define("test.Api").staticMethod("a", "()V", nothing).staticMethod("b", "(I)V", nothing);
    const Class api("test.Api");
    api.callStatic("a");
    api.callStatic("b", 1);
    api.callStatic("a");
    EXPECT_EQ(Registry::calls().size(), 3u);
    ASSERT_EQ(Registry::callsTo("b").size(), 1u);
    // An entry prints the static marker, class, method, descriptor and typed arguments.
    EXPECT_EQ(Registry::callsTo("b")[0].toString(), "static test.Api.b(I)V [(int) 1]");
    Registry::clearCalls();
    EXPECT_TRUE(Registry::calls().empty());
}

TEST_F(JavaRegistry, TheEndOfAWorldFreesTheObjectsItsClassesHold) {
    std::weak_ptr<java::Instance> singleton;
    std::weak_ptr<java::Instance> ring;
    {
        base::World client;
        base::WorldScope scope(client);
        auto& def = Registry::define("test.Singleton");
        auto instance = Registry::newInstance("test.Singleton");
        singleton = instance;
        // The class holds its own object twice: in a static field and in a handler.
        def.staticField("INSTANCE", Value::ofObject(instance))
            .staticMethod("get", "()Ltest/Singleton;", [instance](const auto&, const auto&) {
                return Value::ofObject(instance);
            });
        // Two objects that refer to each other.
        Registry::define("test.Node").field("next", Value::null(JavaType::object("test.Node")));
        auto first = Registry::newInstance("test.Node");
        auto second = Registry::newInstance("test.Node");
        first->setField("next", Value::ofObject(second));
        second->setField("next", Value::ofObject(first));
        ring = first;
        EXPECT_EQ(Class("test.Singleton").callStatic<java::Object>("get").id(), singleton.lock()->id());
    }
    EXPECT_TRUE(singleton.expired());
    EXPECT_TRUE(ring.expired());
    // This world never saw them.
    EXPECT_EQ(kindOf([] { (void)Class("test.Singleton"); }), JavaError::Kind::NoClass);
    EXPECT_TRUE(Registry::calls().empty());
}
