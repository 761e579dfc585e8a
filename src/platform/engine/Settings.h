// Settings — the application, device and platform facts the program runs
// under.  They are plain data so that tests and the program can set any
// platform, directory or device and every platform branch of the host runs on
// this machine; the defaults describe a release build on an Android device.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The platform the program runs on.
enum class Platform { Android, IPhonePlayer, WindowsPlayer, MacPlayer, WindowsEditor, MacEditor, Other };

// The target an editor build is set to produce.
enum class BuildTarget { Android, IOS, MacStandalone, WindowsStandalone, WindowsStandalone64, Other };

enum class Reachability { NotReachable, CarrierDataNetwork, LocalAreaNetwork };

// The enumerator's own spelling ("Android", "IPhonePlayer", ...).
std::string_view platformName(Platform platform);
bool isEditor(Platform platform);

struct Settings {
    // Values of sleepTimeout besides a number of seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSleepSetting = -2;

    Platform platform = Platform::Android;
    BuildTarget editorBuildTarget = BuildTarget::Android;
    bool developmentBuild = false;

    std::string applicationDataDirectory;  // the application's own data
    std::string inAppDataDirectory;        // read-only files packed into the application
    std::string persistentDataDirectory;   // per-user, writable, kept across runs
    std::string temporaryCacheDirectory;   // per-user, writable, may be purged

    std::string applicationIdentifier = "com.kshost.game";  // the application's package name
    std::string engineVersion = "1.0.0";
    std::string engineName = "Headless";  // as the program reports itself, e.g. in platform names
    std::string deviceModel = "Headless Device";
    std::string deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
    // What the device's advertising-identifier service answers; an empty
    // identifier stands for a device without that service.
    std::string advertisingIdentifier = "6a1f4c2e-8d3b-4b7a-9e5f-0c2d4a6b8e1f";
    bool advertisingTrackingEnabled = true;
    int systemMemoryMegabytes = 4096;
    int processorCount = 8;
    int processorFrequencyMegahertz = 2000;
    std::string graphicsDeviceVersion = "Headless 1.0";
    Reachability reachability = Reachability::LocalAreaNetwork;

    bool multiTouchEnabled = true;
    int screenWidth = 1080;
    int screenHeight = 1920;
    int sleepTimeout = SystemSleepSetting;

    // The largest HTTP response body the engine's client takes in; a larger
    // one ends its request as a network error rather than filling memory.
    std::size_t httpMaxResponseBytes = std::size_t{64} << 20;
};

}  // namespace engine
