// ButtonSounds — what the toolkit's buttons play on a click: the host
// installs the two players at boot.
#pragma once

namespace KSFramework {

// The named click sound is the audio manager's PlayClip(name, order 1000,
// not exclusive), when there is an audio manager; the package's own click
// sound plays at its volume scale on a persistent source "UI.ClickSound".
void InstallButtonSounds();

}  // namespace KSFramework
