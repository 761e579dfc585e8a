// PackFixture — the tree, written fresh for every test.
#include "PackFixture.h"

#include <algorithm>

#include "platform/engine/BundleRegistry.h"
#include "platform/engine/Texture2D.h"
#include "util/Util.h"

namespace pack_test {
namespace {

// Writes the lowest bytes of the value, least significant first: littleEndian(8000, 4) gives 40 1F
// 00 00 in hex. The count must not exceed 4, since shifting a 32-bit value by 32 is undefined.
std::string littleEndian(std::uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xFF);
    return text;
}

}  // namespace

// No pixels are set, because the tests only look at the size.
std::string jpeg(int width, int height) {
    engine::Texture2D texture("picture", width, height);
    const base::Bytes file = texture.encodeToJpeg(90);
    return std::string(file.begin(), file.end());
}

std::string wav(int frames) {
    std::string samples;
    // A sawtooth that repeats every 40 frames. Its peak is 39 * 500 = 19500, which fits a signed
    // 16-bit sample.
    for (int i = 0; i < frames; ++i) samples += littleEndian(static_cast<std::uint32_t>((i % 40) * 500), 2);
    // Format 1 (PCM), one channel, 8000 frames per second, 16000 bytes per second, 2 bytes per
    // frame and 16 bits per sample. The fields add up to the 16 bytes announced as the chunk size
    // below.
    const std::string format = littleEndian(1, 2) + littleEndian(1, 2) + littleEndian(8000, 4) +
                               littleEndian(16000, 4) + littleEndian(2, 2) + littleEndian(16, 2);
    const std::string body = "WAVEfmt " + littleEndian(16, 4) + format + "data" +
                             littleEndian(static_cast<std::uint32_t>(samples.size()), 4) + samples;
    // The RIFF size leaves out its own 8-byte header. For wav(800) the samples take 1600 bytes,
    // the body 1636 and the whole file 1644.
    return "RIFF" + littleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string bigEndian32(std::uint32_t value) {
    std::string text;
    // The shift must be signed, because the loop ends when it drops from 0 to -8.
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>(value >> shift & 0xFF);
    return text;
}

// The size counts the 8 bytes of size and type as well, so type must be exactly four characters:
// box("ftyp", "isom") is 12 bytes long.
std::string box(const std::string& type, const std::string& body) {
    return bigEndian32(static_cast<std::uint32_t>(8 + body.size())) + type + body;
}

std::string mp4(std::uint32_t timescale, std::uint32_t duration) {
    // Version and flags, creation and modification time, timescale and duration take 20 bytes. The
    // 80 zeros stand for the remaining fields and bring the header to the 100 bytes of version 0.
    const std::string header = std::string(4, '\0') + bigEndian32(0) + bigEndian32(0) + bigEndian32(timescale) +
                               bigEndian32(duration) + std::string(80, '\0');
    return box("ftyp", "isom" + bigEndian32(512) + "isomiso2") + box("moov", box("mvhd", header)) +
           box("mdat", std::string(64, '\x5A'));
}

std::string md5(const std::string& text) { return KSFramework::Util::md5(text); }

// The package name must equal the file name without its extension, and texture must name an asset
// beside it in lower case, here LoginPanel.jpg.
const char* const PackFixture::kLoginPackage =
    "<package name=\"Login\"><image name=\"panel\" texture=\"loginpanel\"/>"
    "<component name=\"LoginWin\"><image name=\"bg\" src=\"panel\"/></component></package>";

// The tests count on these exact files and numbers, so a change here also changes their expected
// bundle counts, asset names and sizes.
void PackFixture::SetUp() {
    put("version.txt", "1.2.3\n");
    put("stage", "Develop");
    put("config.json", R"({"Develop": {"Gate": "http://127.0.0.1:18080"}})");
    put("Lua/Init.lua", "return { name = 'init' }\n");
    put("Lua/UI/Login/LoginWin.lua", "local LoginWin = {}\nreturn LoginWin\n");
    put("UI/Login/LoginPanel.jpg", jpeg(6, 4));
    put("UI/Login/Strings.txt", "hello");
    put("UI/Login/skin.mat", R"({"shader": "Unlit/Texture", "renderQueue": 3000})");
    put("UI/Login/Hero.template", R"({
        "layer": 5,
        "components": [{"type": "BoxCollider", "size": [1, 2, 1]}],
        "children": [{"name": "Body", "position": [0, 1.5, 0],
                      "components": [{"type": "Renderer", "material": "skin"}]}]
    })");
    put("UI/Login/Login.uipackage", kLoginPackage);
    put("UI/Login/.DS_Store", "editor clutter");
    // Hidden entries are skipped at the top of the tree too, where an unknown file such as
    // README.md is refused.
    put(".git/HEAD", "ref: refs/heads/main\n");
    put("music/common_button.wav", wav(800));
    put("video/Intro.mp4", mp4(1000, 2500));
    put("uiatlas/Common/atlas.json", R"({"sprites": {"ok": [0, 0, 4, 4], "cancel": [4, 0, 4, 4]}})");
    put("uiatlas/Common/Common.jpg", jpeg(8, 4));
    put("dependencies.json", R"({"UI/Login": ["uiatlas/Common", "music"]})");
}

// Opened bundles live in a registry outside the fixture, so they are released here to keep one
// test from seeing another's. The test's own asset pointers are already gone by now.
void PackFixture::TearDown() {
    engine::BundleRegistry::unloadAll(true);
    engine::BundleRegistry::unloadUnusedAssets();
}

// ADD_FAILURE records the failure and goes on, which a function returning a value needs, so
// callers still have to check for null. The bundle is not theirs to free; TearDown unloads it.
engine::AssetBundle* PackFixture::open(const std::string& key, const std::string& platform) const {
    const std::filesystem::path file = out() / "Bundles" / platform / key;
    if (!std::filesystem::is_regular_file(file)) {
        ADD_FAILURE() << "no bundle file " << file;
        return nullptr;
    }
    const std::string bytes = testing_support::TempDir::read(file);
    engine::AssetBundle* bundle =
        engine::AssetBundle::createFromMemory(KSFramework::Util::Strip(base::Bytes(bytes.begin(), bytes.end())));
    if (!bundle) ADD_FAILURE() << file << " is not a bundle";
    return bundle;
}

// Directories are not recorded, so an empty one goes unnoticed. A root that does not exist makes
// the iterator throw.
std::map<std::string, std::string> PackFixture::snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).generic_string()] = testing_support::TempDir::read(entry.path());
    return files;
}

std::vector<std::string> PackFixture::topEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, and the tests compare these names in sequence.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pack_test
