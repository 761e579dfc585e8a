// FuzzApi — the members to call, the client world each input runs in, and
// the temporary directories that keep its files.
#include "FuzzApi.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "boot/ClientWorld.h"
#include "boot/ScriptApi.h"
#include "platform/lua/ApiListing.h"
#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "script/LuaModule.h"

namespace apifuzz {
namespace {

namespace fs = std::filesystem;

// Members whose call would leave this machine, block or end the process,
// and why.  Anything a member takes as a host or URL may be a name the
// resolver asks about, so the members that connect or send are out
// whatever their arguments.
const std::map<std::string, const char*>& skipped() {
    static const std::map<std::string, const char*> members = {
        {"Base.KTool.GetIpAddress", "asks the system resolver about its argument"},
        {"Engine.HttpRequest.Send", "sends the request to the URL it was made with"},
        {"KSFramework.NetworkManager.ConnectServer", "connects to the host it is given"},
        {"KSFramework.NetworkManager.ReConnect", "connects to the last host again"},
        {"KSFramework.NetworkManager.Post", "posts to the URL it is given"},
        {"KSFramework.NetworkManager.PostJson", "posts to the URL it is given"},
        {"KSFramework.NetworkManager.doPostHeadBit", "posts to the URL it is given"},
        {"KSFramework.SocketClient.ConnectServer", "connects to the host it is given"},
        {"KSFramework.KCPClient.ConnectServer", "connects to the host it is given"},
        {"KSFramework.ResMgr.DownloadImage", "downloads from the URL it is given"},
        {"KSFramework.ResMgr.UploadHead", "posts to the URL it is given"},
        {"KSFramework.InitSdk.TrackGameEvent", "posts to the gate of config.json"},
        {"KSFramework.FUIUtils.QuitGame", "ends the run"},
    };
    return members;
}

// Most arguments one call gets; a rest parameter ("...") takes two.
std::size_t arityOf(const lua::ApiMember& member) {
    std::size_t most = 0;
    for (const lua::ApiSignature& overload : member.overloads) {
        std::size_t count = overload.parameters.size();
        if (!overload.parameters.empty() && overload.parameters.back() == "...") ++count;
        most = std::max(most, count);
    }
    return std::min<std::size_t>(most, 12);
}

// For each class, one line per member: class, name, kind, arity.
std::vector<std::string> listings() {
    base::World world;
    base::WorldScope scope(world);
    lua::Env env;
    KSFramework::ScriptApi::RegisterAll(env);
    std::vector<std::string> classes;
    for (const lua::ApiClass& cls : lua::listApi(env)) {
        std::ostringstream lines;
        for (const lua::ApiMember& member : cls.members) {
            if (skipped().contains(cls.name + "." + member.name)) continue;
            lines << cls.name << '\t' << member.name << '\t' << lua::kindName(member.kind) << '\t' << arityOf(member)
                  << '\n';
        }
        classes.push_back(lines.str());
    }
    return classes;
}

std::string readDriver() {
    std::ifstream in(KS_API_DRIVER, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + std::string(KS_API_DRIVER));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A temporary root for the whole process, with every directory a member may
// write to three levels down, so that the driver's "../.." stays inside it.
class Sandbox {
public:
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "kshost-apifuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        root_ = pattern;
        fs::current_path(place("work"));
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(root_, ignored);
    }
    // root/a/b/<name>, made afresh when a member removed it.
    std::string place(const std::string& name) const {
        const fs::path dir = root_ / "a" / "b" / name;
        fs::create_directories(dir);
        return dir.string();
    }
    std::string inside() const { return (root_ / "a" / "b" / "inside.txt").string(); }

private:
    fs::path root_;
};

struct Shared {
    std::vector<std::string> classes = listings();
    std::string listing = std::accumulate(classes.begin(), classes.end(), std::string());
    std::string driver = readDriver();
    Sandbox sandbox;
};

Shared& shared() {
    static Shared once;
    return once;
}

// One client world: the driver over `listing`, then two frames.
void runDriver(const std::string& listing, const std::optional<std::string>& input) {
    Shared& s = shared();
    KSFramework::ClientWorld client;
    engine::Settings& settings = client.engine().settings();
    settings.platform = input && !input->empty() && (*input)[0] & 1 ? engine::Platform::Android
                                                                     : engine::Platform::WindowsPlayer;
    settings.applicationDataDirectory = s.sandbox.place("application");
    settings.inAppDataDirectory = s.sandbox.place("app");
    settings.persistentDataDirectory = s.sandbox.place("documents");
    settings.temporaryCacheDirectory = s.sandbox.place("cache");
    // A small screen: members that render the stage stay cheap.
    settings.screenWidth = 64;
    settings.screenHeight = 96;
    fs::current_path(s.sandbox.place("work"));
    KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
    lua::Env* env = KSFramework::LuaModule::Instance().luaEnv();
    try {
        env->run(s.driver, "ApiDriver",
                 {lua::Value(listing), input ? lua::Value(*input) : lua::Value(), lua::Value(s.sandbox.inside())});
        for (int frame = 0; frame < 2; ++frame) client.engine().step(1.0 / 30);
    } catch (const std::exception&) {
        // An error that escaped the driver's pcall (a frame's, a member that
        // threw past the binding) is an answer too.
    }
    client.end();
}

}  // namespace

// A world for each class keeps the memory one sweep holds at a time small.
void sweep() {
    for (const std::string& members : shared().classes) runDriver(members, std::nullopt);
}

void run(const std::uint8_t* data, std::size_t size) {
    runDriver(shared().listing, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace apifuzz
