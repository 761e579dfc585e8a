// PackFixture — a small, valid game source tree in a temporary directory
// (scripts, an asset directory with every kind, an atlas, sound, video, a
// dependency file and the copied files), the real media files it needs made
// on the spot, and readers for what a pack wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "pack/BundlePacker.h"
#include "platform/engine/AssetBundle.h"
#include "support/TempDir.h"

namespace pack_test {

// A JPEG image, through the engine's own encoder.
std::string jpeg(int width, int height);
// A 16-bit single-channel PCM WAV file of `frames` samples at 8000 Hz.
std::string wav(int frames);
// An MP4 file (ftyp, moov with a version-0 mvhd, mdat) of that duration.
std::string mp4(std::uint32_t timescale, std::uint32_t duration);
// An ISO media box: u32 big-endian size, the type, the body.
std::string box(const std::string& type, const std::string& body);
std::string bigEndian32(std::uint32_t value);

std::string md5(const std::string& text);

class PackFixture : public testing::Test {
public:  // the case tables of bad trees reach these members
    // The description of UI/Login/Login.uipackage.
    static const char* const kLoginPackage;
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path src() const { return dir.path() / "src"; }
    std::filesystem::path out() const { return dir.path() / "out"; }
    // Writes a file of the source tree.
    void put(const std::string& relative, const std::string& bytes) const { dir.write("src/" + relative, bytes); }
    void remove(const std::string& relative) const { std::filesystem::remove_all(src() / relative); }

    KSFramework::BundlePacker::Summary pack(const KSFramework::BundlePacker::Options& options = {}) const {
        return KSFramework::BundlePacker::pack(src(), out(), options);
    }
    // The bundle file at `key` under out()/Bundles/<platform>/, stripped and
    // opened; fails the test when it is not there or not a bundle.
    engine::AssetBundle* open(const std::string& key, const std::string& platform = "Android") const;

    // Every file under `root`, by "/"-separated relative path, with its bytes.
    static std::map<std::string, std::string> snapshot(const std::filesystem::path& root);
    // The names directly in the temporary directory.
    std::vector<std::string> topEntries() const;

    testing_support::TempDir dir;
};

}  // namespace pack_test
