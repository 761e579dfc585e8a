#include "platform/java/Class.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaException.h"
#include "platform/java/Object.h"
#include "platform/java/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using java::Class;
using java::JavaError;
using java::JavaException;
using java::JavaType;
using java::Member;
using java::Object;
using java::Registry;
using java::Type;
using java::Value;

namespace {

using Args = std::vector<Value>;
using Self = std::shared_ptr<java::Instance>;

// Answers its argument back.
Value echo(const Self&, const Args& args) { return args.at(0); }
// The empty Value stands for void, so this handler fits signatures that end in V, constructors
// included.
Value nothing(const Self&, const Args&) { return Value(); }

class JavaCalls : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::define("android.graphics.Rect").field("height", Value::ofInt(0));
        Registry::define("test.Echo")
            .staticMethod("echo", "(Z)Z", echo)
            .staticMethod("echo", "(I)I", echo)
            .staticMethod("echo", "(J)J", echo)
            .staticMethod("echo", "(Ljava/lang/String;)Ljava/lang/String;", echo)
            .staticMethod("echo", "([J)[J", echo)
            .staticMethod("echo", "([B)[B", echo)
            .staticMethod("echo", "(Landroid/graphics/Rect;)Landroid/graphics/Rect;", echo);
    }

    // Sends cpp through the overload its type selects and checks both ends: the answer equals the
    // value, and the record holds one static call with the expected descriptor. The descriptor
    // would reveal a wrong overload even if the value came back equal.
    template <class T>
    void expectEcho(const T& cpp, const std::string& descriptor) {
        SCOPED_TRACE(descriptor);
        // The helper runs several times in one test, and without this the second run would find
        // two calls.
        Registry::clearCalls();
        EXPECT_EQ(Class("test.Echo").callStatic<T>("echo", cpp), cpp);
        const auto calls = Registry::calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].member, Member::StaticMethod);
        EXPECT_TRUE(calls[0].isStatic());
        EXPECT_EQ(calls[0].className, "test.Echo");
        EXPECT_EQ(calls[0].name, "echo");
        EXPECT_EQ(calls[0].signature, descriptor);
        EXPECT_EQ(calls[0].args, Args{Value::of(cpp)});
        // Static calls have no object and are recorded with id 0.
        EXPECT_EQ(calls[0].objectId, 0u);
    }
};

// Runs action and returns the kind of the JavaError it raises, copying the text to message if a
// string is given. If nothing is thrown, the test is marked as failed and Thrown is returned just
// to have a value, so even an expectation of Thrown cannot hide it. Exceptions of other types pass
// through.
JavaError::Kind kindOf(const std::function<void()>& action, std::string* message = nullptr) {
    try {
        action();
    } catch (const JavaError& error) {
        if (message) *message = error.what();
        return error.kind();
    }
    ADD_FAILURE() << "no JavaError";
    return JavaError::Kind::Thrown;
}

}  // namespace

TEST_F(JavaCalls, EveryJavaTypeIsRecordedWithItsTypeAndAnsweredBack) {
    expectEcho(true, "(Z)Z");
    expectEcho(std::int32_t{-42}, "(I)I");
    // The product is 60,000,000,000, too large for 32 bits, so a long cut to an int on the way
    // would not compare equal. The 64-bit first factor keeps the multiplication itself from
    // overflowing.
    expectEcho(std::int64_t{60000} * 1000000, "(J)J");
    expectEcho(std::string("abc"), "(Ljava/lang/String;)Ljava/lang/String;");
    // An empty optional travels as a null String: the descriptor is that of a real string, and the
    // answer is an empty optional again.
    expectEcho(std::optional<std::string>(), "(Ljava/lang/String;)Ljava/lang/String;");
    expectEcho(std::vector<std::int64_t>{0, 250, 500}, "([J)[J");
    expectEcho(base::Bytes{'P', 'K', 3, 4}, "([B)[B");

    const Object rect = Class("android.graphics.Rect").construct();
    // construct is recorded too, so the list is cleared to put the echo call at index 0.
    Registry::clearCalls();
    const auto back = Class("test.Echo").callStatic<Object>("echo", rect);
    // Equal ids mean that the same Java object came back, not a copy.
    EXPECT_EQ(back.id(), rect.id());
    EXPECT_EQ(back.className(), "android.graphics.Rect");
    EXPECT_EQ(Registry::calls().at(0).args, Args{rect.value()});
}

TEST_F(JavaCalls, StaticAndInstanceMembersOfOneNameAreDistinct) {
    std::vector<std::string> reached;
    Registry::define("com.example.Activity")
        .staticMethod("ping", "()V",
                      [&](const Self& self, const Args&) {
                          // A static call has a null self. The texts with a question mark would
                          // appear in reached if a handler got the wrong kind of call.
                          reached.push_back(self ? "instance?" : "static");
                          return Value();
                      })
        .method("ping", "()V", [&](const Self& self, const Args&) {
            reached.push_back(self ? "instance " + self->className() : "static?");
            return Value();
        });
    const Class cls("com.example.Activity");
    const Object activity = cls.construct();
    Registry::clearCalls();

    cls.callStatic("ping");
    activity.call("ping");

    EXPECT_EQ(reached, (std::vector<std::string>{"static", "instance com.example.Activity"}));
    const auto calls = Registry::callsTo("ping");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].member, Member::StaticMethod);
    EXPECT_EQ(calls[0].objectId, 0u);
    EXPECT_EQ(calls[1].member, Member::Method);
    EXPECT_FALSE(calls[1].isStatic());
    EXPECT_EQ(calls[1].objectId, activity.id());
}

TEST_F(JavaCalls, AStaticOnlyMethodIsNotFoundOnAnObjectAndTheOtherWayRound) {
    Registry::define("test.Api")
        .staticMethod("only", "()V", nothing)
        .method("mine", "()V", nothing);
    const Class cls("test.Api");
    const Object api = cls.construct();
    std::string message;
    // The class does have a method named only, but a static one, so the lookup keeps the two kinds
    // apart. The message lists no declared overloads, since the kind asked for has none of that
    // name.
    EXPECT_EQ(kindOf([&] { api.call("only"); }, &message), JavaError::Kind::NoMember);
    EXPECT_EQ(message, "Java class test.Api has no method only()V");
    EXPECT_EQ(kindOf([&] { cls.callStatic("mine"); }, &message), JavaError::Kind::NoMember);
    EXPECT_EQ(message, "Java class test.Api has no static method mine()V");
}

TEST_F(JavaCalls, ConstructionPicksTheConstructorByArgumentTypes) {
    // The handlers leave a mark on the object, so the chosen constructor can be read back: width
    // stays -1 unless (II)V ran, and label stays null unless the String constructor did.
    Registry::define("test.Size")
        .field("width", Value::ofInt(-1))
        .field("label", Value::null(Type::String))
        .constructor("()V", nothing)
        .constructor("(II)V",
                     [](const Self& self, const Args& args) {
                         self->setField("width", args[0]);
                         return Value();
                     })
        .constructor("(Ljava/lang/String;)V", [](const Self& self, const Args& args) {
            self->setField("label", args[0]);
            return Value();
        });
    const Class size("test.Size");

    const Object plain = size.construct();
    const Object wide = size.construct(640, 480);
    const Object named = size.construct("hd");

    EXPECT_EQ(plain.get<int>("width"), -1);
    EXPECT_EQ(wide.get<int>("width"), 640);
    EXPECT_EQ(named.get<std::string>("label"), "hd");
    // Nothing set the label of this object, so it still has the null from the definition, which an
    // optional read reports as nullopt.
    EXPECT_EQ(plain.get<std::optional<std::string>>("label"), std::nullopt);
    EXPECT_NE(plain.id(), wide.id());

    // Constructors are recorded under the JVM's name for them, in the order of the calls, so index
    // 1 is the 640 by 480 object.
    const auto built = Registry::callsTo("<init>");
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(built[1].member, Member::Constructor);
    EXPECT_EQ(built[1].signature, "(II)V");
    EXPECT_EQ(built[1].args, java::valuesOf(640, 480));
    // Unlike a static call, a constructor call carries an id, that of the object it made.
    EXPECT_EQ(built[1].objectId, wide.id());
}

TEST_F(JavaCalls, AClassWithoutConstructorsHasOnlyTheImplicitOne) {
    const Object rect = Class("android.graphics.Rect").construct();
    EXPECT_EQ(Registry::calls().at(0).signature, "()V");
    std::string message;
    EXPECT_EQ(kindOf([] { (void)Class("android.graphics.Rect").construct(1); }, &message),
              JavaError::Kind::NoMember);
    // The implicit constructor is listed among the declared ones.
    EXPECT_EQ(message, "Java class android.graphics.Rect has no constructor <init>(I)V; declared: <init>()V");

    // As in Java, declaring a constructor removes the implicit one, so construct() without
    // arguments finds no match.
    Registry::define("test.OnlyWithArgs").constructor("(I)V", nothing);
    EXPECT_EQ(kindOf([] { (void)Class("test.OnlyWithArgs").construct(); }, &message), JavaError::Kind::NoMember);
    EXPECT_EQ(message, "Java class test.OnlyWithArgs has no constructor <init>()V; declared: <init>(I)V");
}

TEST_F(JavaCalls, StaticAndInstanceFieldsReadWithTheirTypes) {
    // newInstance and setField leave no record, unlike construct: the count below is three, and
    // all three are field reads.
    auto activity = Registry::newInstance("android.graphics.Rect");
    activity->setField("height", Value::ofInt(934));
    // The "$" joins a nested class to its outer class in Java's binary names.
    Registry::define("android.os.Build$VERSION").staticField("SDK_INT", Value::ofInt(30));
    Registry::define("com.example.Player").staticField("currentActivity", Value::ofObject(activity));

    EXPECT_EQ(Class("android.os.Build$VERSION").getStatic<int>("SDK_INT"), 30);
    const Object current = Class("com.example.Player").getStatic<Object>("currentActivity");
    EXPECT_EQ(current.id(), activity->id());
    EXPECT_EQ(current.get<std::int32_t>("height"), 934);

    const auto calls = Registry::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].toString(), "static android.os.Build$VERSION.SDK_INT:I");
    EXPECT_EQ(calls[1].member, Member::StaticField);
    // For a field the signature is the descriptor of its type, with no parameter list.
    EXPECT_EQ(calls[1].signature, "Landroid/graphics/Rect;");
    EXPECT_EQ(calls[2].member, Member::Field);
    EXPECT_EQ(calls[2].objectId, activity->id());

    std::string message;
    // Reads do not convert: an int of 30 is not taken as a boolean true.
    EXPECT_EQ(kindOf([] { (void)Class("android.os.Build$VERSION").getStatic<bool>("SDK_INT"); }, &message),
              JavaError::Kind::WrongType);
    EXPECT_EQ(message, "Java static field android.os.Build$VERSION.SDK_INT is int; the read expects boolean");
    EXPECT_EQ(kindOf([] { (void)Class("android.os.Build$VERSION").getStatic<int>("SDK"); }, &message),
              JavaError::Kind::NoMember);
    EXPECT_EQ(message, "Java class android.os.Build$VERSION has no static field SDK");
    EXPECT_EQ(kindOf([&] { (void)current.get<int>("width"); }, &message), JavaError::Kind::NoMember);
    EXPECT_EQ(message, "Java class android.graphics.Rect has no field width");
    EXPECT_EQ(Registry::calls().size(), 3u) << "failed reads are not recorded";
}

TEST_F(JavaCalls, OverloadsAreChosenByArgumentTypes) {
    std::vector<std::string> reached;
    // Makes a handler that notes which overload ran. name is captured by value because the handler
    // outlives this call of tag; reached is captured by reference so that all handlers add to one
    // list.
    auto tag = [&](std::string name) {
        return [&reached, name](const Self&, const Args&) {
            reached.push_back(name);
            return Value();
        };
    };
    Registry::define("test.Prefs")
        .staticMethod("put", "(Ljava/lang/String;I)V", tag("int"))
        .staticMethod("put", "(Ljava/lang/String;J)V", tag("long"))
        .staticMethod("put", "(Ljava/lang/String;Z)V", tag("boolean"))
        .staticMethod("put", "(Ljava/lang/String;Ljava/lang/String;)V", tag("String"))
        .staticMethod("put", "(Ljava/lang/String;)V", tag("key only"));
    const Class prefs("test.Prefs");

    // The C++ type alone decides, without widening: the same 1 reaches "int" as an int literal and
    // "long" as an int64_t.
    prefs.callStatic("put", "k", 1);
    prefs.callStatic("put", "k", std::int64_t{1});
    prefs.callStatic("put", "k", true);
    // In C++ a string literal also converts to bool, so reaching "String" and not "boolean" shows
    // that it is treated as a string.
    prefs.callStatic("put", "k", "v");
    // A null still has a type here, so the empty optional selects the String overload and not
    // another one.
    prefs.callStatic("put", "k", std::optional<std::string>());
    prefs.callStatic("put", "k");

    EXPECT_EQ(reached, (std::vector<std::string>{"int", "long", "boolean", "String", "String", "key only"}));
}

TEST_F(JavaCalls, RedefiningAMemberReplacesItsAnswer) {
    // The reference leads to the registered class itself. A second staticMethod with the same name
    // and signature takes the place of the first, and a Class looked up afterwards gets the new
    // answer.
    auto& api = Registry::define("test.Api");
    api.staticMethod("canAccessCamera", "()Z", [](const Self&, const Args&) { return Value::ofBoolean(true); });
    EXPECT_TRUE(Class("test.Api").callStatic<bool>("canAccessCamera"));
    api.staticMethod("canAccessCamera", "()Z", [](const Self&, const Args&) { return Value::ofBoolean(false); });
    EXPECT_FALSE(Class("test.Api").callStatic<bool>("canAccessCamera"));
}

TEST_F(JavaCalls, UnknownClassesMembersAndSignaturesAreErrorsNamingThem) {
    // With two overloads of login, a failed match has alternatives to list, in the order of their
    // definition.
    Registry::define("test.Api")
        .staticMethod("login", "(Ljava/lang/String;)V", nothing)
        .staticMethod("login", "(Ljava/lang/String;I)V", nothing)
        .staticMethod("canAccessGM", "()Z", [](const Self&, const Args&) { return Value::ofBoolean(true); });
    struct Case {
        const char* what;
        std::function<void()> action;
        JavaError::Kind kind;
        std::string message;
    };
    const Case cases[] = {
        {"unknown class", [] { (void)Class("com.example.Missing"); }, JavaError::Kind::NoClass,
         "Java class not found: com.example.Missing"},
        {"unknown method", [] { Class("test.Api").callStatic("logout", 1); }, JavaError::Kind::NoMember,
         "Java class test.Api has no static method logout(I)V"},
        {"no matching overload", [] { Class("test.Api").callStatic("login", 7); }, JavaError::Kind::NoMember,
         "Java class test.Api has no static method login(I)V; declared: login(Ljava/lang/String;)V, "
         "login(Ljava/lang/String;I)V"},
        {"null of another type", [] { Class("test.Api").callStatic("login", std::optional<base::Bytes>()); },
         JavaError::Kind::NoMember,
         "Java class test.Api has no static method login([B)V; declared: login(Ljava/lang/String;)V, "
         "login(Ljava/lang/String;I)V"},
        {"result of another type", [] { (void)Class("test.Api").callStatic<int>("canAccessGM"); },
         JavaError::Kind::WrongType, "Java static method test.Api.canAccessGM()Z returns boolean; the call expects int"},
        {"result ignored", [] { Class("test.Api").callStatic("canAccessGM"); }, JavaError::Kind::WrongType,
         "Java static method test.Api.canAccessGM()Z returns boolean; the call expects void"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        EXPECT_EQ(kindOf(c.action, &message), c.kind);
        EXPECT_EQ(message, c.message);
    }
    // This covers the two WrongType rows as well: the declared result type is compared before the
    // call is made or recorded.
    EXPECT_TRUE(Registry::calls().empty()) << "calls that never reached Java are not recorded";
}

TEST_F(JavaCalls, AJavaExceptionReachesTheCallerWithItsClassMessageAndMember) {
    // The return type must be written out, because a body that only throws would be deduced as
    // void and not fit a handler that returns Value.
    Registry::define("test.Shop").staticMethod("pay", "(I)V", [](const Self&, const Args& args) -> Value {
        throw JavaException("java.lang.IllegalStateException", "no product " + std::to_string(args[0].asInt()));
    });
    try {
        Class("test.Shop").callStatic("pay", 12);
        FAIL() << "the Java exception was swallowed";
    } catch (const JavaException& thrown) {
        EXPECT_EQ(thrown.javaClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(thrown.javaMessage(), "no product 12");
        // The handler supplied just the class and the message; the throwing member is added on the
        // way to the caller.
        EXPECT_EQ(thrown.where(), "test.Shop.pay(I)V");
        EXPECT_EQ(thrown.kind(), JavaError::Kind::Thrown);
        EXPECT_STREQ(thrown.what(), "java.lang.IllegalStateException: no product 12 (thrown in test.Shop.pay(I)V)");
    }
    // A call whose handler throws stays in the record, in contrast to one that fails in the
    // lookup.
    EXPECT_EQ(Registry::callsTo("pay").size(), 1u) << "the call reached Java";
}

TEST_F(JavaCalls, AnExceptionFromANestedJavaCallNamesTheInnermostMember) {
    Registry::define("test.Inner").staticMethod("fail", "()V", [](const Self&, const Args&) -> Value {
        throw JavaException("java.io.IOException", "disk");
    });
    Registry::define("test.Outer").staticMethod("run", "()V", [](const Self&, const Args&) {
        Class("test.Inner").callStatic("fail");
        return Value();
    });
    try {
        Class("test.Outer").callStatic("run");
        FAIL() << "the Java exception was swallowed";
    } catch (const JavaError& error) {
        // The exception also passes through test.Outer.run, yet the text names test.Inner.fail:
        // the member closest to the throw is kept, not overwritten further out.
        EXPECT_STREQ(error.what(), "java.io.IOException: disk (thrown in test.Inner.fail()V)");
    }
}

TEST_F(JavaCalls, ASimulatedMethodMustAnswerItsDeclaredType) {
    // The first three handlers break their declared type, and the last two answer with a typed
    // null, which is allowed for a String or an object.
    Registry::define("test.Bad")
        .staticMethod("count", "()I", [](const Self&, const Args&) { return Value::ofLong(1); })
        .staticMethod("done", "()V", [](const Self&, const Args&) { return Value::ofInt(1); })
        .staticMethod("name", "()Ljava/lang/String;", [](const Self&, const Args&) { return Value(); })
        .staticMethod("maybe", "()Ljava/lang/String;",
                      [](const Self&, const Args&) { return Value::null(Type::String); })
        .staticMethod("nobody", "()Landroid/graphics/Rect;", [](const Self&, const Args&) {
            // The null carries its class, so it fits the declared result type.
            return Value::null(JavaType::object("android.graphics.Rect"));
        });
    const Class bad("test.Bad");
    std::string message;
    // The caller asks for the declared int, so the mismatch lies in the handler's answer, a long,
    // and the message says "simulated" and shows the value.
    EXPECT_EQ(kindOf([&] { (void)bad.callStatic<int>("count"); }, &message), JavaError::Kind::WrongType);
    EXPECT_EQ(message, "simulated Java static method test.Bad.count()I answered (long) 1 instead of int");
    EXPECT_EQ(kindOf([&] { bad.callStatic("done"); }), JavaError::Kind::WrongType);
    // The empty Value means void and is not a null String, so this is WrongType, where the null
    // from maybe gives NullValue.
    EXPECT_EQ(kindOf([&] { (void)bad.callStatic<std::string>("name"); }), JavaError::Kind::WrongType);
    // A null String is a proper answer; only the non-optional read refuses it.
    EXPECT_EQ(bad.callStatic<std::optional<std::string>>("maybe"), std::nullopt);
    EXPECT_EQ(kindOf([&] { (void)bad.callStatic<std::string>("maybe"); }), JavaError::Kind::NullValue);
    // Objects follow the rule for strings: an optional read turns null into an empty optional, and
    // a plain read raises NullValue.
    EXPECT_FALSE(bad.callStatic<std::optional<Object>>("nobody").has_value());
    EXPECT_EQ(kindOf([&] { (void)bad.callStatic<Object>("nobody"); }), JavaError::Kind::NullValue);
}

TEST_F(JavaCalls, ObjectsPassedToJavaAreTheSameObjectsTheHandlerCanFill) {
    Registry::define("android.view.View")
        .method("getWindowVisibleDisplayFrame", "(Landroid/graphics/Rect;)V",
                [](const Self&, const Args& args) {
                    // The argument is the caller's own object, so the height set here is what
                    // rect.get reads after the call.
                    args[0].asInstance()->setField("height", Value::ofInt(934));
                    return Value();
                })
        .method("isEmpty", "(Landroid/graphics/Rect;)Z",
                [](const Self&, const Args& args) { return Value::ofBoolean(args[0].isNull()); });
    Registry::define("com.example.Player").method("getView", "()Landroid/view/View;", [](const Self&, const Args&) {
        return Value::ofObject(Registry::newInstance("android.view.View"));
    });
    const Object player = Class("com.example.Player").construct();
    const Object view = player.call<Object>("getView");
    const Object rect = Class("android.graphics.Rect").construct();

    view.call("getWindowVisibleDisplayFrame", rect);

    EXPECT_EQ(view.className(), "android.view.View");
    EXPECT_EQ(rect.get<int>("height"), 934);
    std::string message;
    // The class name is part of the signature, so a View does not match a parameter declared as
    // Rect.
    EXPECT_EQ(kindOf([&] { view.call("getWindowVisibleDisplayFrame", view); }, &message), JavaError::Kind::NoMember);
    EXPECT_EQ(message, "Java class android.view.View has no method getWindowVisibleDisplayFrame(Landroid/view/View;)V; "
                       "declared: getWindowVisibleDisplayFrame(Landroid/graphics/Rect;)V");
    // A null of the declared class matches the same signature.
    EXPECT_TRUE(view.call<bool>("isEmpty", Value::null(JavaType::object("android.graphics.Rect"))));
    // The handler reports whether its argument is null, so a real Rect gives false through the
    // same signature.
    EXPECT_FALSE(view.call<bool>("isEmpty", rect));
}
