// BundleFiles — bundles written where the resource manager looks for them:
// `root`/Bundles/<platform>/<key>, and the platform's manifest bundle (named
// after the platform) that lists the bundles.
#pragma once

#include <string>
#include <vector>

#include "base/Bytes.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleWriter.h"
#include "support/TempDir.h"

namespace testing_support {

inline void writeBundle(const TempDir& root, const std::string& platform, const std::string& key,
                        const engine::BundleWriter& bundle) {
    const base::Bytes bytes = bundle.build();
    root.write("Bundles/" + platform + "/" + key, std::string(bytes.begin(), bytes.end()));
}

// The manifest bundle of `platform`, listing `keys` without dependencies.
inline void writeManifest(const TempDir& root, const std::string& platform, const std::vector<std::string>& keys) {
    engine::AssetBundleManifest manifest;
    for (const std::string& key : keys) manifest.addBundle(key, {});
    engine::BundleWriter manifestBundle;
    manifestBundle.addManifest(manifest);
    writeBundle(root, platform, platform, manifestBundle);
}

}  // namespace testing_support
