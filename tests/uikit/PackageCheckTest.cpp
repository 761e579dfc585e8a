// PackageCheckTest — a description whose values are of the wrong form, or
// whose components contain themselves, is refused before any object is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiKitFixture.h"

namespace {

using PackageCheckTest = UiKitFixture;

// A package "P" with an image "logo", a sound "click" and the component
// "Win" holding `children`; `items` adds items of its own.
std::string packageWith(const std::string& children, const std::string& items = "") {
    // The image and the sound refer to "logo" and "click", the two assets that refusal() offers,
    // so a case built here is refused for its own fault and not for a missing asset. `items` lands
    // beside "Win" at package level, which is why the faults expected for those cases carry no `in
    // "Win"`. "Row" is there for lists and components to refer to.
    return "<package name=\"P\"><image name=\"logo\" texture=\"logo\"/><sound name=\"click\" clip=\"click\"/>"
           "<component name=\"Row\" width=\"10\" height=\"10\"/>" +
           items + "<component name=\"Win\" width=\"100\" height=\"100\">" + children + "</component></package>";
}

// Gives the message with which the check refuses the description, or an empty string when it
// accepts it. Both outcomes can thus be tested as text: acceptance is equality with "", and a
// search for a fault in "" finds nothing, so a wrongly accepted description fails its case. An
// exception of another type is not caught and fails the calling test.
std::string refusal(const std::string& description) {
    try {
        // These two names are all the assets a description may refer to. The check gets names
        // only, so no image or sound has to be loaded for these tests.
        ui::Package::check(description, {"logo", "click"});
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "";
}

// Each row holds one fault, so the message can only be about that one. The index rows sit at or
// past the end of the range: two pages allow 0 and 1, so selected="2" is refused; one item allows
// only 0 among the indexes from zero up, so selected="1" is refused; four frames allow 0 to 3, so
// frame="9" is refused.
TEST_F(PackageCheckTest, RefusesEveryValueOfTheWrongFormNamingElementAndAttribute) {
    const struct {
        std::string description;
        // A part of the expected message, not the whole of it. Some rows pin the element, the
        // component and the attribute, others only the attribute with its value and the reason, so
        // rewording a message breaks just the rows that quote the changed words.
        const char* fault;
    } cases[] = {
        {packageWith("<graph name=\"g\" color=\"white\"/>"), "<graph name=\"g\"> in \"Win\": color=\"white\""},
        {packageWith("<graph name=\"g\" color=\"#zzzzzz\"/>"), "color=\"#zzzzzz\" is not a colour"},
        {packageWith("<text name=\"t\" size=\"big\"/>"), "<text name=\"t\"> in \"Win\": size=\"big\" is not a whole number"},
        {packageWith("<text name=\"t\" size=\"0\"/>"), "size=\"0\" is not a whole number of 1 or more"},
        {packageWith("<graph name=\"g\" width=\"1e308\"/>"), "width=\"1e308\" is not a number"},
        {packageWith("<graph name=\"g\" x=\"inf\"/>"), "x=\"inf\" is not a number"},
        {packageWith("<graph name=\"g\" alpha=\"nan\"/>"), "alpha=\"nan\" is not a number"},
        {packageWith("<graph name=\"g\" colour=\"#ffffff\"/>"), "colour=\"#ffffff\" is no attribute of a <graph>"},
        {packageWith("<button name=\"b\" selected=\"yes\"/>"), "selected=\"yes\" is not true or false"},
        {packageWith("<controller name=\"c\" pages=\"a,b\" selected=\"2\"/>"), "selected=\"2\" is no index of its 2 pages"},
        {packageWith("<combo name=\"c\" items=\"a\" selected=\"1\"/>"), "selected=\"1\" is no index of its 1 items"},
        {packageWith("<movie name=\"m\" frames=\"-3\"/>"), "frames=\"-3\" is not a whole number of 1 or more"},
        {packageWith("<movie name=\"m\" frame=\"9\" frames=\"4\"/>"), "frame=\"9\" is no index of its 4 frames"},
        {packageWith("<movie name=\"m\" frame=\"0\" frames=\"x\"/>"), "frames=\"x\" is not a whole number"},
        {packageWith("<graph name=\"g\"/><transition name=\"t\" target=\"h\" property=\"x\"/>"),
         "<transition name=\"t\"> in \"Win\": target=\"h\" is not an object of \"Win\""},
        {packageWith("<transition name=\"t\" property=\"x\" duration=\"-1\"/>"), "duration=\"-1\" is not zero or more"},
        {packageWith("<transition name=\"t\" property=\"spin\"/>"), "property=\"spin\" is not one of x, y, alpha"},
        {packageWith("<list name=\"l\" item=\"ui://P/Nope\"/>"), "item=\"ui://P/Nope\" is not an item of the package"},
        {packageWith("<list name=\"l\" item=\"Row\"/>"), "item=\"Row\" is not an item of the package"},
        {packageWith("<loader name=\"l\" url=\"ui://P/nothing\"/>"), "url=\"ui://P/nothing\" is not an item"},
        {packageWith("<loader name=\"l\" url=\"ui://P/click\"/>"), "url=\"ui://P/click\" is not an image or component item"},
        {packageWith("<image name=\"i\" src=\"click\"/>"), "src=\"click\" is not an image or component item"},
        {packageWith("<button name=\"b\" sound=\"ui://P/logo\"/>"), "sound=\"ui://P/logo\" is not the URL of a sound item"},
        {packageWith("<button name=\"b\" sound=\"click\"/>"), "sound=\"click\" is not the URL of a sound item"},
        {packageWith("<button name=\"b\" popup=\"menu\"/>"), "popup=\"menu\" is not an object of \"Win\""},
        {packageWith("<button name=\"b\" controller=\"tabs\"/>"), "controller=\"tabs\" is not a controller of \"Win\""},
        {packageWith("<controller name=\"tabs\" pages=\"a\"/><button name=\"b\" controller=\"tabs\" page=\"z\"/>"),
         "page=\"z\" is not a page of the controller \"tabs\""},
        {packageWith("<text name=\"t\" align=\"middle\"/>"), "align=\"middle\" is not one of left, center, right"},
        {packageWith("<component name=\"c\" scroll=\"up\"/>"), "scroll=\"up\" is not one of vertical"},
        {packageWith("<graph name=\"g\"><graph name=\"inner\"/></graph>"), "holds elements"},
        {packageWith("", "<sound name=\"loud\" clip=\"click\" volume=\"-2\"/>"), "<sound name=\"loud\">: volume=\"-2\""},
        {packageWith("", "<image name=\"pic\" texture=\"logo\" tint=\"#ffffff\"/>"), "tint=\"#ffffff\" is no attribute"},
        {packageWith("", "<component name=\"K\" extension=\"button\" mode=\"toggle\"/>"), "<component name=\"K\">: mode=\"toggle\""},
        {packageWith("", "<component name=\"K\" size=\"3\"/>"), "<component name=\"K\">: size=\"3\" is no attribute"},
        {"<package name=\"P\" version=\"2\"/>", "<package>: version=\"2\" is no attribute"},
    };
    // Two searches per case: the prefix proves that the message names the package, the fault that
    // it names the culprit. Both are EXPECT, so one failing row does not hide the rows after it. A
    // new row must keep the package name "P", also when it does not use packageWith().
    for (const auto& c : cases) {
        const std::string message = refusal(c.description);
        EXPECT_NE(message.find("UI package \"P\": "), std::string::npos) << c.description << "\n -> " << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.description << "\n -> " << message;
    }
}

// Counterpart of the refusals, with values on the edge of what is allowed: selected="1" of two
// pages and frame="3" of four are the last valid indexes, count and duration may be zero, and a
// combo may have selected="-1" although "1" is refused for a single item.
TEST_F(PackageCheckTest, AcceptsEveryFormTheDocumentShows) {
    // The fixture description has to get by with the assets "logo" and "click"; giving it another
    // asset means extending the list in refusal() as well.
    EXPECT_EQ(refusal(fixture("Main.uipackage")), "");
    EXPECT_EQ(refusal(packageWith(
                  "<controller name=\"tabs\" pages=\"a,b\" selected=\"1\"/>"
                  "<graph name=\"g\" shape=\"ellipse\" color=\"#11223344\" x=\"-1.5\" alpha=\"0.5\" visible=\"false\"/>"
                  "<button name=\"b\" controller=\"tabs\" page=\"b\" popup=\"g\" sound=\"ui://P/click\" mode=\"check\"/>"
                  "<list name=\"l\" item=\"ui://P/Row\" count=\"0\" virtual=\"true\"/>"
                  "<loader name=\"i\" url=\"ui://P/logo\"/><loader name=\"e\" url=\"http://127.0.0.1/x.png\"/>"
                  "<component name=\"r\" src=\"Row\"/><component name=\"o\" src=\"ui://Other/Thing\"/>"
                  "<combo name=\"c\" items=\"x,y\" selected=\"-1\"/><movie name=\"m\" frames=\"4\" frame=\"3\"/>"
                  "<transition name=\"t\" target=\"g\" property=\"scale\" from=\"0\" to=\"2\" duration=\"0\"/>")),
              "");
}

// A component can contain another by more than a child's src: a list's item, a loader's url and a
// component's own icon count too, and each has a row here. The chain begins and ends with the same
// component. In the second row A holds B by plain name and B holds A by URL, which gives "A"
// contains "B" contains "A", so both ways of writing a reference must lead to the same item.
TEST_F(PackageCheckTest, RefusesComponentsThatContainThemselvesNamingTheChain) {
    const struct {
        std::string description;
        const char* chain;
    } cases[] = {
        {"<package name=\"P\"><component name=\"A\"><component name=\"a\" src=\"A\"/></component></package>",
         "component \"A\" contains \"A\""},
        {"<package name=\"P\"><component name=\"A\"><component name=\"b\" src=\"B\"/></component>"
         "<component name=\"B\"><component name=\"a\" src=\"ui://P/A\"/></component></package>",
         "component \"A\" contains \"B\" contains \"A\""},
        {"<package name=\"P\"><component name=\"K\" extension=\"button\"><button name=\"k\" src=\"K\"/></component></package>",
         "component \"K\" contains \"K\""},
        {"<package name=\"P\"><component name=\"L\"><list name=\"l\" item=\"ui://P/L\" count=\"1\"/></component></package>",
         "component \"L\" contains \"L\""},
        {"<package name=\"P\"><component name=\"W\"><loader name=\"l\" url=\"ui://P/W\"/></component></package>",
         "component \"W\" contains \"W\""},
        {"<package name=\"P\"><component name=\"I\" extension=\"label\" icon=\"ui://P/I\"/></package>",
         "component \"I\" contains \"I\""},
    };
    for (const auto& c : cases) {
        EXPECT_NE(refusal(c.description).find(c.chain), std::string::npos) << c.description << "\n -> " << refusal(c.description);
        // Adding it at run time refuses it the same way, before any object is built.
        EXPECT_THROW(ui::Package::addPackage(c.description, {}), std::invalid_argument);
    }
}

// Neither package has a fault that shows in its own description, so both are added without
// complaint, A even before B is there. The circle only closes across the two, and so it has to be
// found while X is being built: X asks for Y, Y asks for X again, and the build must throw there
// instead of recursing until the stack runs out.
TEST_F(PackageCheckTest, PackagesContainingEachOtherFailToBuildWithoutRecursing) {
    ui::Package::addPackage("<package name=\"A\"><component name=\"X\"><component name=\"y\" src=\"ui://B/Y\"/>"
                            "</component></package>",
                            {});
    ui::Package::addPackage("<package name=\"B\"><component name=\"Y\"><component name=\"x\" src=\"ui://A/X\"/>"
                            "</component></package>",
                            {});
    try {
        ui::Package::createObject("A", "X");
        // FAIL returns from the test at once, so the build of "Plain" below is only tried after
        // the refusal.
        FAIL() << "built a component that contains itself";
    } catch (const std::invalid_argument& error) {
        // This chain is written in full URLs, unlike the bare names in the check's message, since
        // the components belong to different packages.
        EXPECT_NE(std::string(error.what()).find("\"ui://A/X\" contains \"ui://B/Y\" contains \"ui://A/X\""), std::string::npos)
            << error.what();
    }
    // The failed build left nothing behind: a sound component still builds.
    ui::Package::addPackage("<package name=\"D\"><component name=\"Plain\"><graph name=\"g\"/></component></package>", {});
    EXPECT_NE(ui::Package::createObject("D", "Plain"), nullptr);
}

}  // namespace
