// PackageTest — descriptions, the registry, item URLs and translations.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Translations.h"

namespace {

using PackageTest = UiKitFixture;

// Covers the faults of structure: text that does not parse, a wrong or nameless root, doubled item
// names, unknown kinds and references to nothing. The first row is cut off in the middle of an
// open element, and its message has to give the byte position.
TEST_F(PackageTest, RejectsBrokenDescriptionsNamingTheFault) {
    const std::vector<std::string> assets = {"logo", "click"};
    const struct {
        const char* description;
        const char* fault;
    } cases[] = {
        {"<package name=\"P\"><component name=\"A\">", "at byte"},
        {"<pack name=\"P\"/>", "not <package>"},
        {"<package/>", "has no name"},
        {"<package name=\"P\"><component name=\"A\"/><image name=\"A\" texture=\"logo\"/></package>", "two items"},
        {"<package name=\"P\"><widget name=\"A\"/></package>", "<widget> is no kind of item"},
        {"<package name=\"P\"><image name=\"A\" texture=\"nope\"/></package>", "texture=\"nope\" is no asset"},
        {"<package name=\"P\"><image name=\"A\"/></package>", "names no texture"},
        {"<package name=\"P\"><component name=\"A\"><blob name=\"b\"/></component></package>", "is no kind of UI object"},
        {"<package name=\"P\"><component name=\"A\"><component name=\"b\" src=\"Z\"/></component></package>",
         "src=\"Z\" is not an item of the package"},
        {"<package name=\"P\"><component name=\"A\" extension=\"knob\"/></package>", "extension=\"knob\""},
    };
    for (const auto& c : cases) {
        try {
            ui::Package::check(c.description, assets);
            // Reached only if check() returns normally. ADD_FAILURE records the failure without
            // leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.description;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
    EXPECT_NO_THROW(ui::Package::check(fixture("Main.uipackage"), assets));
}

// A lookup that finds nothing is an ordinary answer here, not an error: getItemURL gives nullopt
// for an unknown item and for an unknown package alike, and getItemByURL gives null. createObject,
// by contrast, throws.
TEST_F(PackageTest, RegistryAnswersItemURLsAndForgetsRemovedPackages) {
    addMain();
    EXPECT_EQ(ui::Package::getItemURL("Main", "logo"), "ui://Main/logo");
    EXPECT_EQ(ui::Package::getItemURL("Main", "missing"), std::nullopt);
    EXPECT_EQ(ui::Package::getItemURL("Other", "logo"), std::nullopt);
    ASSERT_NE(ui::Package::getItemByURL("ui://Main/BagWin"), nullptr);
    // The id differs from the name: URLs use "BagWin", while translations address the same item by
    // "ab", as in the key "ab-cd-ef" further down.
    EXPECT_EQ(ui::Package::getItemByURL("ui://Main/BagWin")->id, "ab");
    EXPECT_EQ(ui::Package::getItemByURL("Main/BagWin"), nullptr);
    ui::Package::removePackage("Main");
    EXPECT_EQ(ui::Package::getByName("Main"), nullptr);
    EXPECT_EQ(ui::Package::getItemURL("Main", "logo"), std::nullopt);
}

TEST_F(PackageTest, CreatingAMissingPackageOrResourceNamesBoth) {
    addMain();
    try {
        ui::Package::createObject("Main", "Nope");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "UI package \"Main\" has no resource \"Nope\"");
    }
    try {
        ui::Package::createObject("Gone", "BagWin");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("\"Gone\""), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("\"BagWin\""), std::string::npos);
    }
    // "click" does exist in the package, but it is a sound, so there is no object to build from it
    // and it is refused with the same exception type as a missing name.
    EXPECT_THROW(ui::Package::createObject("Main", "click"), std::invalid_argument);
}

// The expected numbers and names come from the fixture's description of "BagWin", so the two have
// to be changed together.
TEST_F(PackageTest, BuildsTheComponentTreeOfAResource) {
    addMain();
    const auto bag = create("BagWin");
    ASSERT_EQ(bag->numChildren(), 8u);
    EXPECT_EQ(bag->getChildAt(0)->name(), "bg");
    EXPECT_EQ(bag->width, 750);
    auto* close = dynamic_cast<ui::Button*>(bag->getChild("_btnClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(close->x, 600);
    // The button holds the clip that its sound URL leads to, not the URL, so it is compared with
    // the clip of the item.
    EXPECT_EQ(close->sound, ui::Package::getItemByURL("ui://Main/click")->clip);
    EXPECT_FLOAT_EQ(close->soundVolumeScale, 0.5f);
    auto* list = dynamic_cast<ui::List*>(bag->getChild("_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numItems(), 3);
    EXPECT_EQ(list->getChildAt(2)->y, 90);  // two rows of 40 and two gaps of 5
    auto* icon = dynamic_cast<ui::Loader*>(bag->getChild("_icon"));
    ASSERT_NE(icon, nullptr);
    // No frame is run between creating the window and this line: an image from a package must be
    // loaded by the time the object is handed out.
    EXPECT_EQ(icon->state(), ui::LoaderState::Loaded);
    ASSERT_NE(icon->texture(), nullptr);
    EXPECT_EQ(icon->texture()->width(), 8);
    EXPECT_NE(bag->getController("tabs"), nullptr);
    EXPECT_NE(bag->getTransition("show"), nullptr);
}

// The key is cut at its first dash only: "ab-cd-ef" becomes item "ab" and element "cd-ef", never
// "ab-cd" and "ef". A key without a dash makes no entry, and of two equal keys the later one
// counts.
TEST_F(PackageTest, TranslationsSplitAtTheFirstDashAndApplyToLaterConstructions) {
    addMain();
    // Built before the table is set. It keeps its own text to the end, since translations are
    // applied during construction and do not reach back to existing objects.
    const auto before = create("BagWin");
    ui::Translations::setStringsSource(
        "<resources><string name=\"ab-cd-ef\">translated</string><string name=\"nodash\">x</string>"
        "<string name=\"ab-cd\">wrong address</string><string name=\"ab-cd-ef\">later wins</string></resources>");
    EXPECT_EQ(*ui::Translations::lookup("ab", "cd-ef"), "later wins");
    EXPECT_EQ(ui::Translations::lookup("ab-cd", "ef"), nullptr);
    EXPECT_EQ(ui::Translations::lookup("nodash", ""), nullptr);
    const auto after = create("BagWin");
    EXPECT_EQ(after->getChild("note")->text(), "later wins");
    EXPECT_EQ(before->getChild("note")->text(), "untranslated");

    EXPECT_THROW(ui::Translations::setStringsSource("<resources><string"), std::invalid_argument);
    EXPECT_EQ(*ui::Translations::lookup("ab", "cd-ef"), "later wins") << "a table that does not parse keeps the old one";
    ui::Translations::setStringsSource("<resources/>");
    EXPECT_EQ(ui::Translations::lookup("ab", "cd-ef"), nullptr) << "a new table replaces the old one whole";
}

TEST_F(PackageTest, PackageItemExtensionsReplaceTheClassOfAnItem) {
    addMain();
    int made = 0;
    ui::ObjectFactory::setPackageItemExtension("ui://Main/Card", [&] {
        ++made;
        return std::make_shared<ui::Label>();
    });
    const auto card = create("Card");
    EXPECT_STREQ(card->kind(), "label");
    EXPECT_EQ(made, 1);
    // Clearing drops the registered maker, and the same item is built as a plain component again.
    // The maker holds a reference to the local `made`, so it must not stay registered after the
    // test ends.
    ui::ObjectFactory::clear();
    EXPECT_STREQ(create("Card")->kind(), "component");
}

}  // namespace
