// UtilGeneralDeviceTest — player data in the engine's store, platform and
// device facts, locale names and the local address choice.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/KeyValueStore.h"
#include "support/TempDir.h"
#include "util/LocalAddresses.h"
#include "util/SystemLocale.h"
#include "util/Util.h"

using engine::BuildTarget;
using engine::Engine;
using engine::Platform;
using KSFramework::LocalAddresses;
using KSFramework::SystemLocale;
using KSFramework::Util;
using testing_support::TempDir;

namespace {

// Checks what Util reports about player, device, platform and network while an Engine is alive.
// Util's functions take no engine argument, so each test that needs one creates it first, fills in
// its settings and then compares the answers. Player data goes through the engine's key-value
// store in the persistent directory, which is why that directory is set before the first access.
// Locale names and address choice are tested as plain functions on fixed input, apart from a last
// check on the machine's real addresses.
TEST(UtilPlayerData, SurvivesANewEngineOverTheSameDirectory) {
    TempDir dir;
    {
        // This engine ends with the inner block, so the second one can find the values just in the
        // shared directory, not in memory.
        Engine engine;
        engine.settings().persistentDataDirectory = dir.path().string();
        // A key that was never written reads as an empty string, not as an error.
        EXPECT_EQ(Util::GetPlayerData("never written"), "");
        Util::SetPlayerData("account", "user_12_345");
        Util::SetPlayerData("account", "user_99");
        Util::SetPlayerData("lang", "\xE4\xB8\xAD");
    }
    Engine engine;
    engine.settings().persistentDataDirectory = dir.path().string();
    EXPECT_EQ(Util::GetPlayerData("account"), "user_99");
    EXPECT_EQ(Util::GetPlayerData("lang"), "\xE4\xB8\xAD");
}

TEST(UtilPlayerData, CleanDeletesEveryKeyOfTheStore) {
    TempDir dir;
    Engine engine;
    engine.settings().persistentDataDirectory = dir.path().string();
    Util::SetPlayerData("a", "1");
    // This key bypasses Util, which shows that cleaning empties the whole store and not just the
    // keys Util wrote.
    engine.keyValueStore().setInt("written elsewhere", 5);
    Util::CleanPlayerData();
    EXPECT_EQ(Util::GetPlayerData("a"), "");
    EXPECT_FALSE(engine.keyValueStore().hasKey("written elsewhere"));
}

struct PlatformCase {
    Platform platform;
    // Matters for the editor platforms; a player build ignores it, as the Android row with an IOS
    // target shows.
    BuildTarget target;
    bool editor, android, win, ios;
    const char* platformText;
    const char* deviceOs;
};

TEST(UtilPlatform, AnswersAsABuildForThePlatformWould) {
    // In the editor the answers follow the build target, not the host: a Windows editor building
    // for Android reports android and not win. The device OS still names the editor itself.
    const PlatformCase cases[] = {
        {Platform::Android, BuildTarget::IOS, false, true, false, false, "ANDROID", "Android"},
        {Platform::IPhonePlayer, BuildTarget::Android, false, false, false, true, "IPHONE", "IOS"},
        {Platform::WindowsPlayer, BuildTarget::Android, false, false, true, false, "WINDOWS", "WindowsPlayer"},
        {Platform::MacPlayer, BuildTarget::Android, false, false, false, false, "", "MacPlayer"},
        {Platform::WindowsEditor, BuildTarget::Android, true, true, false, false, "KITEDITOR", "WindowsEditor"},
        {Platform::WindowsEditor, BuildTarget::WindowsStandalone64, true, false, true, false, "KITEDITOR",
         "WindowsEditor"},
        {Platform::MacEditor, BuildTarget::IOS, true, false, false, true, "", "MacEditor"},
        {Platform::Other, BuildTarget::Android, false, false, false, false, "", "Other"},
    };
    Engine engine;
    // The editor's platform text is made from this name in capitals, so "Kit" gives "KITEDITOR".
    engine.settings().engineName = "Kit";
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(std::string(engine::platformName(c.platform)) + " building " +
                     std::to_string(static_cast<int>(c.target)));
        // The settings change under a running engine, so an answer cached from the first case
        // would fail the later ones.
        engine.settings().platform = c.platform;
        engine.settings().editorBuildTarget = c.target;
        EXPECT_EQ(Util::IsEditor(), c.editor);
        EXPECT_EQ(Util::IsAndroid(), c.android);
        EXPECT_EQ(Util::IsWin(), c.win);
        EXPECT_EQ(Util::IsIos(), c.ios);
        EXPECT_EQ(Util::GetPlayformStr(), c.platformText);
        EXPECT_EQ(Util::GetDeviceOS(), c.deviceOs);
    }
}

TEST(UtilDevice, ReportsTheEngineSettings) {
    Engine engine;
    engine::Settings& s = engine.settings();
    s.deviceModel = "Pixel 9";
    s.deviceUniqueIdentifier = "udid-1";
    s.systemMemoryMegabytes = 7680;
    s.processorFrequencyMegahertz = 3100;
    s.processorCount = 12;
    s.persistentDataDirectory = "/data/user/0/game/files";
    EXPECT_EQ(Util::GetDevice(), "Pixel 9");
    EXPECT_EQ(Util::GetUdid(), "udid-1");
    EXPECT_EQ(Util::GetDeviceId(), "udid-1");
    // Both identifier functions read the same setting.
    EXPECT_EQ(Util::GetDeviceMemory(), "7680");
    EXPECT_EQ(Util::GetSystemInfoProcessorFrequency(), 3100);
    EXPECT_EQ(Util::GetProcessorCount(), 12);
    EXPECT_EQ(Util::GetPlatformUrl(), "/data/user/0/game/files");
    EXPECT_EQ(Util::ModeInfo(), "");
}

TEST(SystemLocaleNames, MapToTheLanguageListAndTheRegion) {
    const struct {
        const char* locale;
        const char* language;
        const char* region;
    } cases[] = {
        {"en_US.UTF-8", "English", "US"},      {"de_DE@euro", "German", "DE"},
        {"zh_CN.UTF-8", "ChineseSimplified", "CN"}, {"zh_TW.Big5", "ChineseTraditional", "TW"},
        {"zh_HK", "ChineseTraditional", "HK"}, {"zh@hant", "ChineseTraditional", ""},
        {"zh", "Chinese", ""},                 {"pt_BR", "Portuguese", "BR"},
        {"nb_NO.UTF-8", "Norwegian", "NO"},    {"sr_RS@latin", "SerboCroatian", "RS"},
        {"iw_IL", "Hebrew", "IL"},             {"C", "Unknown", ""},
        {"C.UTF-8", "Unknown", ""},            {"POSIX", "Unknown", ""},
        {"sw_KE", "Unknown", "KE"},            {"", "Unknown", ""},
    };
    for (const auto& c : cases) {
        // The trace names the locale, since several rows expect the same language.
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(SystemLocale::languageName(c.locale), c.language);
        EXPECT_EQ(SystemLocale::regionCode(c.locale), c.region);
    }
}

// As getifaddrs lists them: every interface's IPv4 addresses, then IPv6.
const std::vector<LocalAddresses::Entry> kPhone = {
    {"lo", false, "127.0.0.1"},
    {"wlan0", false, "192.168.1.20"},
    {"rmnet0", false, "10.64.3.7"},
    {"lo", true, "::1"},
    {"wlan0", true, "fe80::1%3"},
    {"wlan0", true, "2001:db8::20"},
};

TEST(LocalAddressChoice, TakesTheLastAddressOfTheFamily) {
    // The first argument after the list picks the family, 0 for IPv4 and 1 for IPv6, and the last
    // says whether the system supports IPv6. Loopback is not filtered out; it loses here because
    // later entries replace it.
    EXPECT_EQ(LocalAddresses::select(kPhone, 0, true), "10.64.3.7");
    EXPECT_EQ(LocalAddresses::select(kPhone, 1, true), "2001:db8::20");
    EXPECT_EQ(LocalAddresses::select(kPhone, 0, false), "10.64.3.7");
    // An unknown family gives an empty string, the same as a family without addresses in the next
    // line.
    EXPECT_EQ(LocalAddresses::select(kPhone, 2, true), "");
    EXPECT_EQ(LocalAddresses::select({{"lo", false, "127.0.0.1"}}, 1, true), "");
}

TEST(LocalAddressChoice, IPv6WithoutSystemSupportIsNull) {
    // No value means that the system lacks IPv6, which callers can tell apart from the empty
    // string for "supported, but no address".
    EXPECT_EQ(LocalAddresses::select(kPhone, 1, false), std::nullopt);
}

TEST(LocalAddressChoice, GroupsAddressesByInterfaceInTheOrderTheyFirstAppear) {
    // rmnet0 appears first, so wlan0's address is the last one taken.
    const std::vector<LocalAddresses::Entry> entries = {
        {"rmnet0", true, "2001:db8::7"}, {"wlan0", false, "192.168.1.20"}, {"rmnet0", false, "10.64.3.7"}};
    EXPECT_EQ(LocalAddresses::select(entries, 0, true), "192.168.1.20");
}

TEST(UtilLocalIP, GivesAnAddressOfThisMachineInTextForm) {
    const std::optional<std::string> v4 = Util::GetLocalIP(0);
    ASSERT_TRUE(v4.has_value());
    in_addr parsed{};
    // A machine without an IPv4 address gives an empty string, so that passes too; anything else
    // must parse as a dotted address.
    EXPECT_TRUE(v4->empty() || inet_pton(AF_INET, v4->c_str(), &parsed) == 1) << *v4;
    const std::optional<std::string> v6 = Util::GetLocalIP(1);
    // Whether a value exists depends on the system's IPv6 support alone, so the test holds on
    // machines with and without it.
    EXPECT_EQ(v6.has_value(), LocalAddresses::ipv6Supported());
    EXPECT_EQ(Util::GetLocalIP(7), "");
}

}  // namespace
