// EmojiesMgrTest — the emoji table and the hexadecimal conversions.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/EmojiesMgr.h"

namespace {

using KSFramework::EmojiesMgr;

// Checks the conversion from UTF-8 text to hexadecimal and from hexadecimal into a text input,
// then the table that maps code points to image URLs, from C++ and from Lua. The fixture adds two
// packages that both hold an image named 1f600, so the URL kept in the table shows which
// registration won. The manager is a shared instance, and the table it hands out is live rather
// than a copy.
class EmojiesMgrTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui::Package::addPackage("<package name=\"Emoji\"><image name=\"1f600\" texture=\"logo\"/></package>",
                                mainAssets());
        ui::Package::addPackage("<package name=\"Emoji2\"><image name=\"1f600\" texture=\"logo\"/></package>",
                                mainAssets());
    }
};

TEST_F(EmojiesMgrTest, ConvertsTheFirstCharacterToLowerCaseHex) {
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {{"\xF0\x9F\x98\x80", "1f600"}, {"Abc", "41"}, {"\xE4\xBD\xA0\xE5\xA5\xBD", "4f60"}, {"\xF0\x9F\x98\x80x", "1f600"}};
    // Only the first character counts: "Abc" gives 41, and the two Chinese characters give the
    // code of the first, 4f60.
    for (const auto& c : cases) EXPECT_EQ(EmojiesMgr::EmojieTo16String(c.text), c.hex) << c.text;
    // The rejected inputs are empty text, a four-byte sequence cut after two bytes, and the
    // encoded surrogate U+D800.
    for (const char* bad : {"", "\xF0\x9F", "\xED\xA0\x80"}) EXPECT_THROW(EmojiesMgr::EmojieTo16String(bad), std::invalid_argument);
}

TEST_F(EmojiesMgrTest, InsertsTheCharacterAtTheSelection) {
    auto input = std::make_shared<ui::TextInput>();
    input->setText("ab");
    // The selection starts at 1 and covers one character, so the insertion replaces "b", which is
    // gone from the text expected below.
    input->setSelection(1, 1);
    EmojiesMgr::TextInputAddEmojie(*input, "1F600");
    EXPECT_EQ(input->text(), "a\xF0\x9F\x98\x80");
    EmojiesMgr::TextInputAddEmojie(*input, "41");
    EXPECT_EQ(input->text(), "a\xF0\x9F\x98\x80" "A") << "nothing selected: inserted at the caret";
    // Rejected are empty text, non-hex letters, a value just past the last code point 10FFFF, a
    // surrogate, and a valid number with a trailing space.
    for (const char* bad : {"", "zz", "110000", "d800", "41 "})
        EXPECT_THROW(EmojiesMgr::TextInputAddEmojie(*input, bad), std::invalid_argument) << bad;
}

TEST_F(EmojiesMgrTest, TheFirstRegistrationWinsAndTheTableIsShared) {
    const auto manager = EmojiesMgr::getInstance();
    EXPECT_EQ(EmojiesMgr::getInstance(), manager);
    const auto table = manager->GetEmojies();
    manager->AddEmojie(0x1f600, "Emoji", "ignored");
    manager->AddEmojie(0x1f600, "Emoji2", "ignored");
    manager->AddEmojie(0x1f601, "Emoji", "ignored");
    // Of the four additions only the first leaves an entry: the second repeats its code point,
    // 1f601 has no image in Emoji, and no package is called Nowhere.
    manager->AddEmojie(0x1f600 + 2, "Nowhere", "ignored");
    ASSERT_EQ(table->size(), 1u) << "the same map reflects later additions";
    EXPECT_EQ(table->at(0x1f600).url, "ui://Emoji/1f600");
}

TEST_F(EmojiesMgrTest, ScriptsFeedARichText) {
    eval(R"(
        local mgr = KSFramework.EmojiesMgr.getInstance()
        mgr:AddEmojie(0x1f600, 'Emoji', '')
        rich = UI.RichText()
        rich.emojies = mgr:GetEmojies()
        hex = mgr:EmojieTo16String('\u{1F600}')
    )");
    EXPECT_EQ(eval("return rich.emojies[0x1f600].url").asString(), "ui://Emoji/1f600");
    EXPECT_EQ(eval("return hex").asString(), "1f600");
}

}  // namespace
