// ApiListingTest — what the registrations record is what listApi gives back:
// each member under its kind, overloads together, types by script name even
// for a class registered after the member that names it.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "platform/lua/ApiListing.h"
#include "platform/lua/Class.h"

namespace {

using fixtures::Counter;
using fixtures::Node;
using fixtures::Settings;
using fixtures::Sprite;
using lua::MemberKind;

// Registered together with twiceReal under the single script name Twice, to get one member with
// two overloads that differ in their number types.
int twice(int value) { return 2 * value; }
double twiceReal(double value) { return 2 * value; }
Node* focus() { return Settings::Focus; }

// Flattens the overloads into one string that can be compared in a single check: each parameter is
// followed by a semicolon and each overload by a space. The two overloads of Twice become
// "(integer;)integer (number;)number ".
std::string signatures(const lua::ApiMember& member) {
    std::string text;
    for (const lua::ApiSignature& signature : member.overloads) {
        text += "(";
        for (const std::string& parameter : signature.parameters) text += parameter + ";";
        text += ")" + signature.result + " ";
    }
    return text;
}

TEST(ApiListing, GivesEachMemberItsKindTypesAndOverloadsSorted) {
    lua::Env env;
    // The members are registered in a different order from the one expected below, so the test
    // would notice a listing that merely kept registration order. Of the 13 registrations 11
    // members remain, because the two constructors and the two Twice functions are each joined
    // into one.
    lua::Class<Counter>(env, "Test.Counter")
        .constructor<>()
        .constructor<int>()
        .method("add", &Counter::add)
        .method("Peek", +[](const Counter&, std::vector<lua::Value>) {})
        .property("Value", &Counter::get, &Counter::set)
        .property("Current", &Counter::get)
        .field("label", &Counter::label)
        .field("value", &Counter::value, &Counter::valueWritten)
        .staticMethod("Twice", &twice)
        .staticMethod("Twice", &twiceReal)
        .staticMethod("Focus", &focus)  // Node has no script name yet
        .staticField("StageFileName", &Settings::StageFileName)
        .staticProperty("Instance", +[] { return Settings::Instance; });
    // Registered only after Focus, which returns a Node pointer. The listing still has to show
    // Test.Node there, so the script name cannot be fixed at the moment Focus is registered.
    lua::Class<Node>(env, "Test.Node").field("depth", &Node::depth);
    lua::Class<Sprite>(env, "Test.Sprite").base<Node>();

    const std::vector<lua::ApiClass> classes = lua::listApi(env);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].name, "Test.Counter");
    EXPECT_EQ(classes[1].name, "Test.Node");
    EXPECT_EQ(classes[2].name, "Test.Sprite");
    // A class without a base is listed with an empty base name.
    EXPECT_EQ(classes[0].base, "");
    EXPECT_EQ(classes[2].base, "Test.Node");

    struct Expected {
        const char* name;
        MemberKind kind;
        const char* type;  // fields and properties
        bool readOnly;
        const char* signatures;  // functions
    };
    // Ordered by kind, then by name within a kind. Capitals come before small letters, so Peek
    // precedes add. A property with only a getter is read-only, as Current and Instance show. A
    // list of Lua values appears as "...", and a function returning nothing has an empty result.
    const Expected expected[] = {
        {"", MemberKind::Constructor, "", false, "()Test.Counter (integer;)Test.Counter "},
        {"StageFileName", MemberKind::StaticField, "string", false, ""},
        {"Instance", MemberKind::StaticProperty, "Test.Counter", true, ""},
        {"Focus", MemberKind::StaticMethod, "", false, "()Test.Node "},
        {"Twice", MemberKind::StaticMethod, "", false, "(integer;)integer (number;)number "},
        {"label", MemberKind::Field, "string", false, ""},
        {"value", MemberKind::Field, "integer", false, ""},  // with a write hook, listed as any field
        {"Current", MemberKind::Property, "integer", true, ""},
        {"Value", MemberKind::Property, "integer", false, ""},
        {"Peek", MemberKind::Method, "", false, "(...;) "},
        {"add", MemberKind::Method, "", false, "(integer;)integer "},
    };
    const std::vector<lua::ApiMember>& members = classes[0].members;
    // An ASSERT, because the loop below uses the member index on the expected table and would run
    // past its end if there were more members.
    ASSERT_EQ(members.size(), std::size(expected));
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Adds the expected name to each failure message, as the checks in the loop look alike for
        // all members.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(members[i].name, expected[i].name);
        // One side is made a std::string so that the kind names are compared as text, and a
        // mismatch prints them in readable form.
        EXPECT_EQ(lua::kindName(members[i].kind), std::string(lua::kindName(expected[i].kind)));
        EXPECT_EQ(members[i].type, expected[i].type);
        EXPECT_EQ(members[i].readOnly, expected[i].readOnly);
        EXPECT_EQ(signatures(members[i]), expected[i].signatures);
    }
}

}  // namespace
