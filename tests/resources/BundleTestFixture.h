// BundleTestFixture — a booted Android game whose document and in-app
// directories are temporary folders, with writers that put bundles, the
// manifest and the script bundle where ResMgr looks for them.  ResMgr's
// caches and manifest are the test world's own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ResourceFixture.h"
#include "base/Bytes.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleWriter.h"
#include "resources/ResMgr.h"
#include "support/TempDir.h"
#include "util/Util.h"

class BundleFixture : public ResourceFixture {
protected:
    using Dependencies = std::vector<std::pair<std::string, std::vector<std::string>>>;

    void SetUp() override {
        ResourceFixture::SetUp();
        boot(engine::Platform::Android);
    }

    static KSFramework::ResMgr& res() { return KSFramework::ResMgr::Current(); }
    static std::string bundleKey(const std::string& assetPath) { return res().GetBundleName(assetPath); }

    // The bundle file of `key` under the game directory `root`, escaped when
    // asked (as the packer's obfuscation writes it).
    static void writeBundle(const testing_support::TempDir& root, const std::string& key,
                            const engine::BundleWriter& bundle, bool escaped = false) {
        writeFile(root, "Bundles/Android/" + key, escaped ? KSFramework::Util::Escape(bundle.build()) : bundle.build());
    }
    static void writeFile(const testing_support::TempDir& root, const std::string& relPath, const base::Bytes& data) {
        root.write(relPath, std::string(data.begin(), data.end()));
    }
    // A bundle of text assets, name -> text.
    static engine::BundleWriter texts(const std::vector<std::pair<std::string, std::string>>& assets) {
        engine::BundleWriter writer;
        for (const auto& [name, text] : assets) writer.addText(name, text);
        return writer;
    }
    // The manifest bundle ("Bundles/Android/Android") listing each key with
    // its direct dependencies.
    static void writeManifest(const testing_support::TempDir& root, const Dependencies& bundles) {
        engine::AssetBundleManifest manifest;
        for (const auto& [key, dependencies] : bundles) manifest.addBundle(key, dependencies);
        engine::BundleWriter writer;
        writer.addManifest(manifest);
        writeBundle(root, "Android", writer);
    }
    // The script bundle: each script as a text asset named by the MD5 of its
    // relative path.
    static void writeScripts(const testing_support::TempDir& root,
                             const std::vector<std::pair<std::string, std::string>>& scripts) {
        engine::BundleWriter writer;
        for (const auto& [path, source] : scripts) writer.addText(KSFramework::Util::MD5Path(path), source);
        writeBundle(root, KSFramework::Util::MD5Path("lgame"), writer);
    }
};
