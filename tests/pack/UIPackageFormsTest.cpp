// UIPackageFormsTest — `kshost pack` refuses a UI package that a client
// would refuse: values of the wrong form, a component containing itself,
// references naming nothing, an image that does not decode; the message on
// standard error names the file and the element, and nothing is written.
#include "PackFixture.h"
#include "support/ProgramRun.h"

#include <gmock/gmock.h>

#include <string>

#include "platform/engine/ImageCodec.h"

namespace pack_test {
namespace {

using testing::HasSubstr;

class UIPackageForms : public PackFixture {
protected:
    testing_support::ProgramResult packProgram() const {
        return testing_support::runProgram(KS_KSHOST_PROGRAM, {"pack", src().string(), out().string()}, 30,
                                           testing_support::Streams::Apart);
    }
};

// The Login package with `children` in its window.
std::string loginWith(const std::string& children) {
    return "<package name=\"Login\"><image name=\"panel\" texture=\"loginpanel\"/><component name=\"LoginWin\">"
           "<image name=\"bg\" src=\"panel\"/>" + children + "</component></package>";
}

TEST_F(UIPackageForms, TheProgramRefusesEachBadSourceNamingFileAndElement) {
    const struct {
        std::string description;
        const char* message;
    } cases[] = {
        {loginWith("<graph name=\"g\" color=\"white\"/>"),
         "kshost: UI/Login/Login.uipackage: UI package \"Login\": <graph name=\"g\"> in \"LoginWin\": color=\"white\" "
         "is not a colour #rrggbb or #rrggbbaa\n"},
        {loginWith("<text name=\"t\" colour=\"#ffffff\"/>"),
         "kshost: UI/Login/Login.uipackage: UI package \"Login\": <text name=\"t\"> in \"LoginWin\": "
         "colour=\"#ffffff\" is no attribute of a <text>\n"},
        {loginWith("<graph name=\"g\" width=\"1e308\"/>"),
         "kshost: UI/Login/Login.uipackage: UI package \"Login\": <graph name=\"g\"> in \"LoginWin\": "
         "width=\"1e308\" is not a number\n"},
        {loginWith("<component name=\"self\" src=\"LoginWin\"/>"),
         "kshost: UI/Login/Login.uipackage: UI package \"Login\": component \"LoginWin\" contains \"LoginWin\": "
         "a component cannot contain itself\n"},
        {loginWith("<transition name=\"show\" target=\"nobody\" property=\"alpha\"/>"),
         "kshost: UI/Login/Login.uipackage: UI package \"Login\": <transition name=\"show\"> in \"LoginWin\": "
         "target=\"nobody\" is not an object of \"LoginWin\"\n"},
    };
    for (const auto& c : cases) {
        put("UI/Login/Login.uipackage", c.description);
        const auto run = packProgram();
        EXPECT_EQ(run.status, 1) << c.description;
        EXPECT_EQ(run.err, c.message);
        EXPECT_THAT(topEntries(), testing::ElementsAre("src"));
    }
}

TEST_F(UIPackageForms, AnImageThatDoesNotDecodeIsRefusedAtPackTime) {
    const base::Bytes rgba(16 * 16 * 4, 0x80);
    const base::Bytes png = engine::image_codec::encodePng(16, 16, rgba);
    // The header is whole, so only decoding the pixels finds the cut.
    const std::string truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() - 20));
    ASSERT_NO_THROW(engine::image_codec::probe(base::Bytes(truncated.begin(), truncated.end())));
    put("UI/Login/Broken.png", truncated);
    const auto run = packProgram();
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("kshost: UI/Login/Broken.png: "));
    EXPECT_THAT(topEntries(), testing::ElementsAre("src"));
}

}  // namespace
}  // namespace pack_test
