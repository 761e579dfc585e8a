// UiToolkitState — what the UI fixtures share: the toolkit's global state
// cleared (stage, packages, extensions, translations, timers, tweens,
// caret, root, button sounds), a fixture file read whole, and the assets of
// the fixture package "Main" (an 8 x 8 red "logo" texture and a "click"
// sound).
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Tweens.h"

namespace testing_support {

inline void resetUiToolkit() {
    ui::Stage::dispose();
    ui::Stage::setRestarting(false);
    ui::Package::removeAllPackages();
    ui::ObjectFactory::clear();
    ui::Translations::clear();
    ui::Timers::clear();
    ui::Tweens::clean();
    ui::TextInput::disposeCaret();
    ui::Root::resetForTests();
    ui::Button::PlayPackageSound = nullptr;
    ui::Button::PlayNamedSound = nullptr;
}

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
