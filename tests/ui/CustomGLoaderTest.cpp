// CustomGLoaderTest — external images through the Lua module: waiting
// loaders by URL, the shared cache, failures, loaders disposed or pointed
// elsewhere before the answer, and the reset at restart.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ObjectFactory.h"
#include "ui/CustomGLoader.h"

namespace {

using KSFramework::CustomGLoader;

class CustomGLoaderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui::ObjectFactory::setLoaderExtension<CustomGLoader>();
        eval("requests = {}");
    }
    static std::shared_ptr<CustomGLoader> loaderAt(const std::string& url) {
        auto loader = std::static_pointer_cast<CustomGLoader>(ui::ObjectFactory::newLoader());
        loader->setUrl(url);
        return loader;
    }
    static int requests() { return static_cast<int>(eval("return #requests").asInteger()); }
    std::shared_ptr<engine::Texture2D> picture = std::make_shared<engine::Texture2D>("avatar", 4, 4);
};

// Waiting loaders are not merged into one request, but one answer serves the whole list for its
// URL and uses the list up.
TEST_F(CustomGLoaderTest, TwoLoadersOnOneURLAskTwiceAndOneAnswerServesBoth) {
    const auto first = loaderAt("http://img/a.png");
    const auto second = loaderAt("http://img/a.png");
    EXPECT_EQ(requests(), 2);
    CustomGLoader::OnGetTexutre2D("http://img/a.png", picture.get());
    EXPECT_EQ(first->state(), ui::LoaderState::Loaded);
    EXPECT_EQ(second->state(), ui::LoaderState::Loaded);
    EXPECT_EQ(first->texture(), second->texture()) << "one shared texture per URL";
    EXPECT_EQ(first->texture()->nativeTexture(), picture.get());
    const auto before = first->texture();
    CustomGLoader::OnGetTexutre2D("http://img/a.png", std::make_shared<engine::Texture2D>("other", 2, 2).get());
    EXPECT_EQ(first->texture(), before) << "a second answer finds no waiting list";
    const auto third = loaderAt("http://img/a.png");
    EXPECT_EQ(requests(), 2) << "a cached URL completes without Lua";
    EXPECT_EQ(third->texture(), before);
}

TEST_F(CustomGLoaderTest, ALoaderPointedElsewhereOrDisposedIsSkippedByTheOldAnswer) {
    const auto moved = loaderAt("http://img/a.png");
    const auto disposed = loaderAt("http://img/a.png");
    const auto staying = loaderAt("http://img/a.png");
    // The move takes this loader off the first URL. Nobody answers b.png in this test, so the
    // loader must still be Empty at the end.
    moved->setUrl("http://img/b.png");
    disposed->dispose();
    CustomGLoader::OnGetTexutre2D("http://img/a.png", picture.get());
    EXPECT_EQ(moved->state(), ui::LoaderState::Empty);
    EXPECT_EQ(moved->texture(), nullptr);
    EXPECT_EQ(disposed->texture(), nullptr);
    EXPECT_EQ(staying->state(), ui::LoaderState::Loaded);
}

TEST_F(CustomGLoaderTest, AFailedTexturePutsTheWaitingLoadersInTheFailureStateAndCachesNothing) {
    const auto loader = loaderAt("http://img/broken.png");
    CustomGLoader::OnGetTexutre2D("http://img/broken.png", nullptr);
    EXPECT_EQ(loader->state(), ui::LoaderState::Failed);
    EXPECT_FALSE(CustomGLoader::sharedState().cached.contains("http://img/broken.png"));
    loaderAt("http://img/broken.png");
    EXPECT_EQ(requests(), 2) << "the next load asks Lua again";
}

// The URL is the four-letter text "null", not a null pointer. It is logged once and never becomes
// a request.
TEST_F(CustomGLoaderTest, ANullURLOnlyLogs) {
    const auto loader = loaderAt("null");
    EXPECT_EQ(console.count("url is null"), 1u);
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(loader->state(), ui::LoaderState::Empty);
}

TEST_F(CustomGLoaderTest, DisposeLuaTableUnloadsTheCacheAndReimportsTheModuleOnTheNextLoad) {
    const auto loader = loaderAt("http://img/a.png");
    CustomGLoader::OnGetTexutre2D("http://img/a.png", picture.get());
    const auto texture = loader->texture();
    CustomGLoader::DisposeLuaTable();
    EXPECT_EQ(texture->releaseMode, ui::ReleaseMode::Unload);
    EXPECT_EQ(texture->nativeTexture(), nullptr);
    EXPECT_TRUE(CustomGLoader::sharedState().cached.empty());
    EXPECT_FALSE(CustomGLoader::scriptState()._luaTable.valid());
    loaderAt("http://img/a.png");
    EXPECT_EQ(requests(), 2);
    EXPECT_TRUE(CustomGLoader::scriptState()._luaTable.valid());
}

TEST_F(CustomGLoaderTest, ARequestThatFailsInLuaFailsItsLoaderAloneWithTheTracebackLogged) {
    eval(R"(
        local dynamicRes = require('hotupdate/dynamicres/dynamicres')
        function dynamicRes.LuaGetTexture2D(url)
            if url:find('broken') then error('no picture behind ' .. url) end
            requests[#requests + 1] = url
        end
    )");
    struct Case {
        const char* url;
        bool fails;
    };
    const Case cases[] = {{"http://img/a.png", false}, {"http://img/broken.png", true}, {"http://img/b.png", false}};
    std::vector<std::shared_ptr<CustomGLoader>> loaders;
    for (const Case& c : cases) loaders.push_back(loaderAt(c.url));
    for (const Case& c : cases) CustomGLoader::OnGetTexutre2D(c.url, picture.get());

    EXPECT_EQ(requests(), 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(loaders[i]->state(), cases[i].fails ? ui::LoaderState::Failed : ui::LoaderState::Loaded)
            << cases[i].url;
        EXPECT_EQ(CustomGLoader::sharedState().cached.contains(cases[i].url), !cases[i].fails)
            << cases[i].url << ": an answer nobody waits for is not kept";
        EXPECT_EQ(console.count(std::string("The texture request for \"") + cases[i].url + "\" failed"),
                  cases[i].fails ? 1u : 0u)
            << cases[i].url;
    }
    const auto failure = console.matching("no picture behind http://img/broken.png");
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_EQ(failure.front().severity, base::Severity::Error);
    EXPECT_NE(failure.front().text.find("stack traceback"), std::string::npos) << failure.front().text;
}

TEST_F(CustomGLoaderTest, ScriptsMakeLoadersOfTheRegisteredClass) {
    eval("loader = UI.Loader(); loader.url = 'http://img/s.png'");
    EXPECT_EQ(requests(), 1);
    EXPECT_NE(eval("return loader").asObject<CustomGLoader>(), nullptr);
}

// Scripts look the function up by this exact text, so correcting the spelling in C++ alone would
// break them.
TEST_F(CustomGLoaderTest, ScriptsAnswerByTheMisspeltName) {
    const auto loader = loaderAt("http://img/a.png");
    env().globals().set("picture", lua::Value(picture.get()));
    eval("KSFramework.CustomGLoader.OnGetTexutre2D('http://img/a.png', picture)");
    EXPECT_EQ(loader->state(), ui::LoaderState::Loaded);
}

}  // namespace
