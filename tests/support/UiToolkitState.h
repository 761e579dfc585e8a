// UiToolkitState — what the UI fixtures share (each test's toolkit state is
// its own client world's, fresh): a fixture file read whole, and the assets
// of the fixture package "Main" (an 8 x 8 red "logo" texture and a "click"
// sound).
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Package.h"

namespace testing_support {

// The file at `relative` under tests/fixtures, whole.
inline std::string readFixture(const std::string& relative) {
    std::ifstream in(std::string(KS_FIXTURES "/") + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline ui::Package::Assets mainPackageAssets() {
    ui::Package::Assets assets;
    base::Bytes red;
    for (int i = 0; i < 64; ++i) red.insert(red.end(), {255, 0, 0, 255});
    assets.textures.emplace("logo", std::make_shared<engine::Texture2D>("logo", 8, 8, red));
    assets.clips.emplace("click", std::make_shared<engine::AudioClip>("click", 8000, 1, std::vector<float>(80, 0.f)));
    return assets;
}

}  // namespace testing_support
