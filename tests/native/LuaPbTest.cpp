// Tests of the "pb" module as a script sees it, checked against the C++
// protocol-buffers runtime reading the same descriptor set.
#include "LuaTestState.h"

#include "support/TempDir.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using native_testing::LuaTestState;
namespace gpb = google::protobuf;

// Runs script snippets against the module and compares the outcome with messages that the C++
// protocol-buffers runtime builds from the same descriptor bytes. Expected messages start as text
// on the C++ side, script messages start as tables, and serialized bytes cross between the two as
// Lua globals. Other cases cover default values and presence, error texts, loads that must change
// nothing when they fail, and fresh interpreters. The fixture loads the descriptors before each of
// its cases, because encode and decode know no types until then.
std::string descriptorSet() {
    return testing_support::TempDir::read(KS_NATIVE_DESCRIPTORS);
}

// Gives each caller its own parsed copy, so a test may pick files out of it and alter them freely.
gpb::FileDescriptorSet parsedSet() {
    gpb::FileDescriptorSet set;
    EXPECT_TRUE(set.ParseFromString(descriptorSet()));
    return set;
}

// The fixture types on the C++ side, to check the bytes the module makes.
class CppTypes {
public:
    CppTypes() {
        const auto set = parsedSet();
        // BuildFile needs every file that a file imports to be in the pool already, so this relies
        // on the set listing imports first. It returns null when a file cannot be built.
        for (const auto& file : set.file()) EXPECT_NE(pool_.BuildFile(file), nullptr) << file.name();
    }

    std::unique_ptr<gpb::Message> parse(const std::string& type, const std::string& text) {
        // New on the prototype makes an empty message that the caller owns. The type must exist in
        // the pool, since the lookup result is used without a check, and its name has no leading
        // dot here.
        std::unique_ptr<gpb::Message> message(factory_.GetPrototype(pool_.FindMessageTypeByName(type))->New());
        EXPECT_TRUE(gpb::TextFormat::ParseFromString(text, message.get())) << text;
        return message;
    }

    // The counterpart of parse for bytes made by the script side: a failed parse means that the
    // module wrote something the C++ runtime cannot read.
    std::unique_ptr<gpb::Message> fromBytes(const std::string& type, const std::string& bytes) {
        std::unique_ptr<gpb::Message> message(factory_.GetPrototype(pool_.FindMessageTypeByName(type))->New());
        EXPECT_TRUE(message->ParseFromString(bytes));
        return message;
    }

private:
    // Declared before the factory so that it is destroyed after it: the factory's message types
    // refer to descriptors that the pool owns. Messages made here must in turn be gone before this
    // object is.
    gpb::DescriptorPool pool_;
    gpb::DynamicMessageFactory factory_;
};

class LuaPb : public testing::Test {
protected:
    void SetUp() override {
        lua.setGlobal("DESCRIPTORS", descriptorSet());
        // pb becomes a global on purpose, so that later snippets, each a separate chunk, can use
        // it without another require.
        ASSERT_EQ(lua.run(R"lua(pb = require "pb"; assert(pb.load(DESCRIPTORS)))lua"), "");
    }

    // Reads a script global as raw bytes. A value that is neither a string nor a number comes back
    // as an empty string, so a misspelled name is not reported here.
    std::string global(const char* name) {
        lua_getglobal(lua.get(), name);
        std::size_t size = 0;
        // The length is taken from Lua because serialized messages may contain zero bytes, at
        // which a plain C string would stop. The pointer belongs to the Lua string, so the bytes
        // are copied before the pop.
        const char* data = lua_tolstring(lua.get(), -1, &size);
        std::string value = data ? std::string(data, size) : std::string();
        lua_pop(lua.get(), 1);
        return value;
    }

    LuaTestState lua;
    CppTypes cpp;
};

// Must describe the same message as the Lua table below, field for field, because the encode test
// compares the two. The decode test also uses it as its input.
constexpr const char* kPlayerText = R"pb(
    level: -7 gold: -9000000000 flags: 4294967295 serial: 18446744073709551615 delta: -3 stamp: 77
    ratio: 0.25 speed: 1.5 online: true name: "Ærin" avatar: "\000\377png" rank: EPIC
    position { x: 2 y: -4 }
    items { id: 1 name: "sword" rarity: RARE count: 2 }
    items { id: 2 name: "shield" }
    scores: [3, 1, 2]
    stats { key: "str" value: 10 } stats { key: "dex" value: 12 }
    slots { key: 5 value { id: 9 name: "ring" rarity: EPIC } }
    phone: "555" guild: 0 badges: [RARE, EPIC]
)pb";

// The same message in the forms a script may use. serial is -1 because Lua integers are signed:
// its 64 bits read as unsigned are 18446744073709551615. Enums appear both by name and by number,
// so rarity = 2 stands for EPIC and the 1 in badges for RARE. The avatar escape \255 is decimal
// and equals the octal \377 above.
constexpr const char* kPlayerTable = R"lua(
    player = {
      level = -7, gold = -9000000000, flags = 4294967295, serial = -1, delta = -3, stamp = 77,
      ratio = 0.25, speed = 1.5, online = true, name = "Ærin", avatar = "\0\255png", rank = "EPIC",
      position = {x = 2, y = -4},
      items = {{id = 1, name = "sword", rarity = "RARE", count = 2}, {id = 2, name = "shield"}},
      scores = {3, 1, 2},
      stats = {str = 10, dex = 12},
      slots = {[5] = {id = 9, name = "ring", rarity = 2}},
      phone = "555", guild = 0, badges = {1, "EPIC"},
    }
)lua";

TEST_F(LuaPb, EncodeWritesTheWireFormatOfTheTable) {
    ASSERT_EQ(lua.run(kPlayerTable), "");
    ASSERT_EQ(lua.run(R"lua(BYTES = pb.encode("kstest.Player", player))lua"), "");
    const auto encoded = cpp.fromBytes("kstest.Player", global("BYTES"));
    const auto expected = cpp.parse("kstest.Player", kPlayerText);
    gpb::util::MessageDifferencer differ;
    std::string report;
    // The report string has to be attached before Compare runs, as it is filled during the
    // comparison.
    differ.ReportDifferencesToString(&report);
    EXPECT_TRUE(differ.Compare(*expected, *encoded)) << report;

    // A leading dot marks a fully qualified type name and must select the same type. Encoding the
    // same table twice also shows that the order of map entries in the bytes does not vary.
    ASSERT_EQ(lua.run(R"lua(AGAIN = pb.encode(".kstest.Player", player))lua"), "");
    EXPECT_EQ(global("AGAIN"), global("BYTES")) << "equal tables give equal bytes, maps included";
}

TEST_F(LuaPb, DecodeGivesEveryFieldBack) {
    // The input comes from the C++ runtime rather than from the module's own encoder, so a mistake
    // shared by encode and decode cannot cancel itself out.
    lua.setGlobal("BYTES", cpp.parse("kstest.Player", kPlayerText)->SerializeAsString());
    EXPECT_EQ(lua.run(R"lua(
        local p = pb.decode("kstest.Player", BYTES)
        check(p.level, -7, "int32")
        check(p.gold, -9000000000, "int64")
        check(p.flags, 4294967295, "uint32")
        check(p.serial, -1, "uint64 above the signed range")
        check(p.delta, -3, "sint32")
        check(p.stamp, 77, "fixed64")
        check(math.type(p.stamp), "integer", "integers stay integers")
        check(p.ratio, 0.25, "double")
        check(p.speed, 1.5, "float")
        check(p.online, true, "bool")
        check(p.name, "Ærin", "string")
        check(p.avatar, "\0\255png", "bytes")
        check(p.rank, "EPIC", "enum by name")
        check(p.position.y, -4, "nested message")
        check(#p.items, 2, "repeated messages")
        check(p.items[1].rarity, "RARE", "nested enum")
        check(p.items[2].rarity, "COMMON", "unset enum is its default")
        check(p.items[2].count, 0, "unset int64 is its default")
        check(table.concat(p.scores, ","), "3,1,2", "repeated scalars in order")
        check(p.stats.dex, 12, "map of scalars")
        check(p.slots[5].name, "ring", "map of messages")
        check(p.phone, "555", "set oneof member")
        check(p.email, nil, "other oneof member")
        check(p.guild, 0, "optional set to its default")
        check(p.badges[1], "RARE", "repeated enum")
    )lua"),
              "");
}

TEST_F(LuaPb, UnsetFieldsWithPresenceStayNil) {
    // Fields without presence read as their defaults, and repeated fields and maps as empty
    // tables, so scripts can loop over them without a nil check. Messages, oneof members and
    // optional fields stay nil, which keeps "not set" apart from "set to the default": guild is
    // nil here but 0 in the test above. Enum numbers turn into names where one exists, as 2
    // becomes HARD, while 9 has no name in the proto3 enum and stays a number.
    EXPECT_EQ(lua.run(R"lua(
        local p = pb.decode("kstest.Player", "")
        check(p.level, 0, "scalar default")
        check(p.name, "", "string default")
        check(p.online, false, "bool default")
        check(p.rank, "COMMON", "enum default")
        check(type(p.items), "table", "empty repeated field")
        check(#p.items, 0, "no items")
        check(next(p.stats), nil, "empty map")
        check(p.position, nil, "unset message")
        check(p.email, nil, "unset oneof")
        check(p.guild, nil, "unset optional")

        local login = pb.decode("kstest.legacy.Login", pb.encode("kstest.legacy.Login", {account = "ann"}))
        check(login.account, "ann", "required field")
        check(login.mode, nil, "unset proto2 optional")
        login = pb.decode("kstest.legacy.Login", pb.encode("kstest.legacy.Login", {account = "bo", mode = 2}))
        check(login.mode, "HARD", "proto2 enum by number")

        local open = pb.decode("kstest.Item", pb.encode("kstest.Item", {rarity = 9}))
        check(open.rarity, 9, "proto3 enum keeps an unnamed number")
    )lua"),
              "");
}

TEST_F(LuaPb, BadInputRaisesAClearError) {
    // Each entry pairs a script call with a part of the error it must raise. Backslashes are
    // doubled so that Lua, not C++, reads the escape. 2147483648 is one more than the largest
    // int32, and the table that contains itself is stopped by the nesting limit instead of
    // recursing without end.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"pb.encode('kstest.Nope', {})", "pb.encode: unknown message type 'kstest.Nope'"},
        {"pb.decode('Player', '')", "pb.decode: unknown message type 'Player'"},
        {"pb.encode('kstest.Item', {nmae = 'x'})", "message 'kstest.Item' has no field 'nmae'"},
        {"pb.encode('kstest.Item', {[1] = 'x'})", "a key of type number is not a field name"},
        {"pb.encode('kstest.Item', {id = 'one'})", "field 'kstest.Item.id': expected an integer, got string"},
        {"pb.encode('kstest.Item', {id = 1.5})", "field 'kstest.Item.id': expected an integer, got a number"},
        {"pb.encode('kstest.Item', {id = -1})", "field 'kstest.Item.id': value -1 is out of range"},
        {"pb.encode('kstest.Player', {level = 2147483648})", "value 2147483648 is out of range"},
        {"pb.encode('kstest.Player', {online = 1})", "expected a boolean, got number"},
        {"pb.encode('kstest.Player', {ratio = '1'})", "expected a number, got string"},
        {"pb.encode('kstest.Player', {name = 42})", "expected a string, got number"},
        {"pb.encode('kstest.Player', {name = '\\255'})", "not valid UTF-8"},
        {"pb.encode('kstest.Player', {rank = 'LEGENDARY'})", "enum 'kstest.common.Rarity' has no value named"},
        {"pb.encode('kstest.Player', {rank = true})", "expected an enum value name or number"},
        {"pb.encode('kstest.legacy.Login', {account = 'a', mode = 7})", "has no value numbered 7"},
        {"pb.encode('kstest.Player', {position = 3})", "field 'kstest.Player.position': expected a table"},
        {"pb.encode('kstest.Player', {scores = 3})", "expected a sequence, got number"},
        {"pb.encode('kstest.Player', {scores = {1, 2, x = 3}})", "other keys or holes"},
        {"pb.encode('kstest.Player', {scores = {1, 'two'}})", "field 'kstest.Player.scores': expected an integer"},
        {"pb.encode('kstest.Player', {stats = {[1] = 2}})", "field 'kstest.Player.StatsEntry.key': expected a string"},
        {"pb.encode('kstest.Player', {email = 'a', phone = 'b'})", "of oneof 'contact' are both set"},
        {"local t = {label = 'loop'}; t.children = {t}; pb.encode('kstest.Tree', t)", "nested more than 100 levels"},
        {"pb.encode('kstest.legacy.Login', {mode = 1})", "misses required fields: account"},
        {"pb.decode('kstest.legacy.Login', '')", "pb.decode: message 'kstest.legacy.Login' misses required fields"},
        {"pb.decode('kstest.Player', '\\255\\255\\255')", "bytes are not a valid 'kstest.Player' message"},
        {"pb.decode('kstest.Player', '\\82\\1\\255')", "bytes are not a valid"},
        {"pb.encode('kstest.Player')", "bad argument #2 to 'encode' (table expected, got no value)"},
    };
    for (const auto& c : cases) {
        // The inner pcall proves that the call itself failed. The error is then raised again at
        // level 0, which adds no position to the text, so that run hands it back to the host.
        const std::string error = lua.run(std::string("local ok, err = pcall(function() ") + c.code +
                                          " end) check(ok, false, 'call') error(err, 0)");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << " -> " << error;
    }
    // Runs in the same interpreter after all the failures above, so it would show any damage they
    // left in the module's state.
    EXPECT_EQ(lua.run(R"lua(check(pb.decode("kstest.Item", pb.encode("kstest.Item", {id = 3})).id, 3, "still usable"))lua"),
              "");
}

// Unlike encode and decode, load reports a refused set by returning false and a message, so the
// snippets read two results instead of using pcall. Loading an identical set again succeeds.
TEST_F(LuaPb, LoadIsAllOrNothing) {
    EXPECT_EQ(lua.run(R"lua(
        check(pb.load(DESCRIPTORS), true, "loading the same set again")
        local ok, message = pb.load("not a descriptor set \255")
        check(ok, false, "garbage")
        check(message, "not a serialized FileDescriptorSet", "garbage message")
    )lua"),
              "");

    // A new file that is fine, then one that uses a type nobody defines.
    gpb::FileDescriptorSet broken;
    // The valid file comes first, so a loader that added files one at a time would keep it before
    // it met the bad one.
    auto* fresh = broken.add_file();
    fresh->set_name("fresh.proto");
    fresh->set_package("kstest.fresh");
    fresh->add_message_type()->set_name("Fresh");
    auto* bad = broken.add_file();
    bad->set_name("bad.proto");
    auto* field = bad->add_message_type();
    field->set_name("Bad");
    auto* member = field->add_field();
    member->set_name("ghost");
    member->set_number(1);
    member->set_label(gpb::FieldDescriptorProto::LABEL_OPTIONAL);
    // Names a message that no file defines. The set is still well-formed as bytes, so the failure
    // comes when the types are linked, not when the set is parsed.
    member->set_type_name(".kstest.Ghost");
    lua.setGlobal("BROKEN", broken.SerializeAsString());

    // game.proto's types again, under another file name.
    gpb::FileDescriptorSet copy;
    const auto fixtures = parsedSet();
    for (const auto& file : fixtures.file()) {
        // Only this one file is copied; what it imports has to come from the set the fixture has
        // already loaded.
        if (file.name() == "game.proto") *copy.add_file() = file;
    }
    // An assertion that ends the test, because the lines below access file 0 without checking that
    // it exists.
    ASSERT_EQ(copy.file_size(), 1);
    copy.mutable_file(0)->set_name("game_copy.proto");
    lua.setGlobal("COPY", copy.SerializeAsString());

    // game.proto again, with one more message.
    copy.mutable_file(0)->set_name("game.proto");
    // COPY was serialized earlier and is not affected by this change. The name is now one that is
    // already loaded and the contents differ by one message, which must be refused as a changed
    // file rather than merged.
    copy.mutable_file(0)->add_message_type()->set_name("Extra");
    lua.setGlobal("CHANGED", copy.SerializeAsString());

    // Three refusals in a row: an unknown type, types defined twice and a changed file. After the
    // first, Fresh must still be unknown although its own file was fine. The last check shows that
    // the types loaded by the fixture survive all three.
    EXPECT_EQ(lua.run(R"lua(
        local ok, message = pb.load(BROKEN)
        check(ok, false, "set with a bad file")
        assert(message:find("kstest.Ghost", 1, true), message)
        local found = pcall(pb.encode, "kstest.fresh.Fresh", {})
        check(found, false, "the good file of a failed set is not loaded")

        ok, message = pb.load(COPY)
        check(ok, false, "types defined twice")
        assert(message:find("already defined", 1, true), message)

        ok, message = pb.load(CHANGED)
        check(ok, false, "same file name, other contents")
        check(message, "file 'game.proto' is already loaded with different contents", "changed file message")

        check(pb.decode("kstest.Item", pb.encode("kstest.Item", {id = 4})).id, 4, "loaded types still work")
    )lua"),
              "");
}

// A plain test rather than a fixture case, because the fixture would have loaded the descriptors
// already.
TEST(LuaPbStates, EachFreshStateStartsWithNoTypes) {
    // The second round would fail at its first check if types loaded in the first state were kept
    // for the whole process.
    for (int round = 0; round < 2; ++round) {
        LuaTestState lua;
        lua.setGlobal("DESCRIPTORS", descriptorSet());
        EXPECT_EQ(lua.run(R"lua(
            local pb = require "pb"
            local ok, err = pcall(pb.encode, "kstest.Item", {})
            check(ok, false, "no types before load")
            assert(err:find("unknown message type"), err)
            check(pb.load(DESCRIPTORS), true, "load")
            local item = pb.decode("kstest.Item", pb.encode("kstest.Item", {id = 7, name = "gem"}))
            check(item.name, "gem", "round trip")
        )lua"),
                  "")
            << "round " << round;
    }
}

}  // namespace
