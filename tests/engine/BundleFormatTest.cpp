// Bad bundle data: every kind of damage gives a null bundle and exactly one
// console error that says what is wrong, and never reads out of bounds.
#include "BundleTestFiles.h"

#include "base/Console.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleFormat.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/BundleWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using bundle_test::BundleTest;
using bundle_test::getU64;
using bundle_test::putU32;
using bundle_test::putU64;
using bundle_test::resign;
using engine::AssetBundle;
using engine::BundleRegistry;
using engine::BundleWriter;
using base::Bytes;
using base::ConsoleCapture;
using base::Severity;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

namespace format = engine::bundle_format;

// Each table entry is 24 fixed bytes plus its name, so the table takes (24 + 5) + (24 + 4) = 57
// bytes and the data area 10 + 6 = 16. The cases below count on these sizes, and the 57 is part of
// an expected message.
Bytes smallBundle() {
    BundleWriter writer;
    writer.addText("alpha", std::string_view("first text"));
    writer.addText("beta", std::string_view("second"));
    return writer.build();
}

// The first table entry starts right after the header.
constexpr std::size_t FirstEntry = format::HeaderSize;

// One kind of damage. The maker is a plain function pointer, so the lambdas in the list cannot
// capture anything.
struct BadCase {
    std::string label;
    Bytes (*make)();
    std::string expected;  // in the console error
};

// Cases that call resign() give the edited bytes a matching checksum, so the check for the edited
// field has to catch them. The others fail on the checksum itself, or on how the data starts or
// how long it is. The patches write at header offsets 8 (version), 12 (flags) and 16 (count), and
// inside an entry at +0 (kind), +4 (name length), +8 (data offset), +16 (size) and +24 (name).
std::vector<BadCase> badCases() {
    return {
        {"empty", [] { return Bytes{}; }, "not an asset bundle"},
        {"png file", [] { return bundle_test::png(2, 2); }, "not an asset bundle: the data starts with 89 50 4E 47"},
        {"plain text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; },
         "not an asset bundle"},
        {"escaped bundle",
         [] {
             // An escape header (magic, version 1, zero, length, check) before the payload.
             Bytes escaped{0x1B, 'K', 'S', 'E', 1, 0, 0, 0};
             const Bytes inner = smallBundle();
             // Growing to 24 bytes fills the check field with zeros, so just the length is left to
             // write.
             escaped.resize(24);
             putU64(escaped, 8, inner.size());
             escaped.insert(escaped.end(), inner.begin(), inner.end());
             return escaped;
         },
         "still carries the escape header"},
        {"signature only", [] { return Bytes(format::Signature.begin(), format::Signature.end()); }, "truncated header"},
        {"newer version",
         [] {
             Bytes b = smallBundle();
             putU32(b, 8, 2);
             resign(b);
             return b;
         },
         "version 2 is not supported"},
        {"reserved flags",
         [] {
             Bytes b = smallBundle();
             putU32(b, 12, 1);
             resign(b);
             return b;
         },
         "reserved header flags"},
        {"trailing bytes",
         [] {
             Bytes b = smallBundle();
             // The checksum covers the header and table but not the payload, so it still matches;
             // the total length gives the extra byte away.
             b.push_back(0);
             return b;
         },
         "truncated or padded"},
        {"flipped table byte",
         [] {
             Bytes b = smallBundle();
             // Turns "alpha" into "Alpha" (0x61 to 0x41).
             b[FirstEntry + 24] ^= 0x20;  // first letter of the first name
             return b;
         },
         "checksum does not match"},
        {"flipped header count",
         [] {
             Bytes b = smallBundle();
             // The count goes from 2 to 3. The checksum error comes first here; the same count
             // gives its own error below, once the bundle is signed again.
             b[16] ^= 0x01;
             return b;
         },
         "checksum does not match"},
        {"unknown kind",
         [] {
             Bytes b = smallBundle();
             putU32(b, FirstEntry, 77);
             resign(b);
             return b;
         },
         "asset #0 \"alpha\" is of unknown kind 77"},
        {"range past the data",
         [] {
             Bytes b = smallBundle();
             putU64(b, FirstEntry + 8, 1'000'000);
             resign(b);
             return b;
         },
         "lie past the data area"},
        {"size overflowing the offset",
         [] {
             Bytes b = smallBundle();
             // Offset 4 plus the largest 64-bit size wraps round to 3, which is inside the 16-byte
             // data area, so a check that simply adds the two would accept it.
             putU64(b, FirstEntry + 8, 4);
             putU64(b, FirstEntry + 16, ~std::uint64_t{0});
             resign(b);
             return b;
         },
         "lie past the data area"},
        {"empty name",
         [] {
             Bytes b = smallBundle();
             putU32(b, FirstEntry + 4, 0);
             resign(b);
             return b;
         },
         "has a name of 0 bytes"},
        {"name running off the table",
         [] {
             Bytes b = smallBundle();
             // After the fixed part of entry 0 the table has 57 - 24 = 33 bytes left, far fewer
             // than 1000.
             putU32(b, FirstEntry + 4, 1000);
             resign(b);
             return b;
         },
         "truncated asset #0 name"},
        {"count larger than the table",
         [] {
             Bytes b = smallBundle();
             // Three entries need at least 3 * 24 = 72 bytes even before their names.
             putU32(b, 16, 3);
             resign(b);
             return b;
         },
         "3 assets do not fit a table of 57 bytes"},
        {"count smaller than the table",
         [] {
             Bytes b = smallBundle();
             // One entry uses 24 + 5 = 29 bytes, which leaves 28 bytes of the table unaccounted
             // for.
             putU32(b, 16, 1);
             resign(b);
             return b;
         },
         "the table has"},
        {"duplicate name",
         [] {
             BundleWriter writer;
             writer.addText("alpha", std::string_view("1"));
             // The writer throws on a repeated name, so the two names differ in their last letter
             // until the patch below makes them equal. The second name starts after entry 0 (24 +
             // 5 bytes) and the fixed part of entry 1.
             writer.addText("alphb", std::string_view("2"));
             Bytes b = writer.build();
             const std::size_t secondName = FirstEntry + format::EntryFixedSize + 5 + format::EntryFixedSize;
             b[secondName + 4] = 'a';
             resign(b);
             return b;
         },
         "asset #1: the name \"alpha\" is taken"},
    };
}

// GoogleTest finds this through the namespace of BadCase when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadCase& bad, std::ostream* out) { *out << bad.label; }

class BadBundle : public BundleTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadBundle, GivesNullAndOneClearError) {
    ConsoleCapture console;
    AssetBundle* bundle = AssetBundle::createFromMemory(GetParam().make());
    EXPECT_EQ(bundle, nullptr);
    const auto messages = console.messages();
    // Must stop the test on a wrong count, since the lines below index messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].severity, Severity::Error);
    EXPECT_THAT(messages[0].text, HasSubstr("Cannot create an asset bundle"));
    EXPECT_THAT(messages[0].text, HasSubstr(GetParam().expected));
    EXPECT_THAT(BundleRegistry::loadedBundles(), IsEmpty());
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// a new label may hold just letters, digits and spaces and must not repeat another.
INSTANTIATE_TEST_SUITE_P(Bundle, BadBundle, testing::ValuesIn(badCases()), [](const auto& info) {
    std::string name = info.param.label;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// The cuts fall inside the signature, the rest of the header, the table and the payload. A fresh
// ConsoleCapture for each length keeps the messages of one attempt apart from the next.
TEST_F(BundleTest, TruncatedAtEveryLengthIsRefused) {
    const Bytes whole = smallBundle();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ConsoleCapture console;
        EXPECT_EQ(AssetBundle::createFromMemory(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))),
                  nullptr)
            << "length " << length;
        EXPECT_EQ(console.messages().size(), 1u) << "length " << length;
    }
    EXPECT_THAT(BundleRegistry::loadedBundles(), IsEmpty());
}

TEST_F(BundleTest, EverySingleByteFlipInHeaderOrTableIsRefused) {
    const Bytes whole = smallBundle();
    // Stops at the end of the table because the checksum covers nothing beyond it, so a changed
    // payload byte would not be noticed that way. The table size is the 64-bit field at header
    // offset 24.
    const std::size_t tableEnd = format::HeaderSize + getU64(whole, 24);
    for (std::size_t at = 0; at < tableEnd; ++at) {
        Bytes damaged = whole;
        damaged[at] ^= 0x04;
        ConsoleCapture console;
        EXPECT_EQ(AssetBundle::createFromMemory(std::move(damaged)), nullptr) << "byte " << at;
        EXPECT_EQ(console.count("Cannot create an asset bundle"), 1u) << "byte " << at;
    }
}

TEST_F(BundleTest, ListingShowsKindSizeAndNameOfEveryAsset) {
    BundleWriter writer;
    writer.addText("readme", std::string_view("12345"));
    writer.addVideoClip("intro", 2.5, bundle_test::bytesOf("video"));
    AssetBundle* bundle = AssetBundle::createFromMemory(writer.build());
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->entries().size(), 2u);
    EXPECT_EQ(bundle->entries()[1].kind, engine::AssetKind::VideoClip);
    // The clip's payload is 8 bytes longer than the 5 of "video"; together with the 5 bytes of
    // "12345" that makes the 18 in the listing.
    EXPECT_EQ(bundle->entries()[1].size, 13u);
    EXPECT_EQ(bundle->listing(),
              "2 assets, 18 bytes of data\n"
              "text                    5  readme\n"
              "video-clip             13  intro\n");
}

TEST_F(BundleTest, TheTableFindsEveryAssetByNameAfterItIsMoved) {
    // Names of every length, with a shared start; the table holds them, so
    // they stay right when it moves (into a bundle, or a vector that grows)
    // and when the bytes it was read from are gone.
    const std::vector<std::string> names{"a", "lgame/0123456789abcdef0123456789abcdef", "lgame/0", "ui/icons", "b"};
    std::vector<engine::BundleTable> tables;
    {
        BundleWriter writer;
        for (const std::string& name : names) writer.addText(name, std::string_view("x"));
        const Bytes bytes = writer.build();
        // Nine push_backs make the vector reallocate and move tables it already holds. Short names
        // matter here: std::string usually keeps them inside the object, so views into them would
        // dangle after a move, while the 38-character name lives on the heap.
        for (int i = 0; i < 9; ++i) tables.push_back(engine::parseBundle(bytes));
    }
    engine::BundleTable table;
    table = std::move(tables.front());
    ASSERT_EQ(table.entries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(table.entries[i].name, names[i]);
        EXPECT_EQ(table.find(names[i]), std::optional<std::size_t>(i)) << names[i];
    }
    // Apart from "c", these are near misses: beginnings of stored names, and one stored name with
    // an extra slash.
    for (const char* missing : {"", "c", "lgame/", "lgame/01", "ui/icons/"})
        EXPECT_EQ(table.find(missing), std::nullopt) << missing;
    EXPECT_EQ(engine::BundleTable().find("a"), std::nullopt);
}

TEST_F(BundleTest, WriterRefusesBadNames) {
    BundleWriter writer;
    writer.addText("taken", std::string_view("x"));
    EXPECT_THROW(writer.addText("taken", std::string_view("y")), std::invalid_argument);
    EXPECT_THROW(writer.addText("", std::string_view("y")), std::invalid_argument);
    EXPECT_THROW(writer.addText(std::string(format::MaxNameLength + 1, 'n'), std::string_view("y")),
                 std::invalid_argument);
    // The refused adds must leave no half-written entry behind.
    EXPECT_EQ(writer.assetCount(), 1u);
}

TEST_F(BundleTest, AnEmptyBundleIsABundle) {
    // Zero assets is a valid count, and looking up a name then gives null instead of failing.
    AssetBundle* bundle = AssetBundle::createFromMemory(BundleWriter().build());
    ASSERT_NE(bundle, nullptr);
    EXPECT_THAT(bundle->getAllAssetNames(), IsEmpty());
    EXPECT_EQ(bundle->loadAsset("anything"), nullptr);
}

}  // namespace
