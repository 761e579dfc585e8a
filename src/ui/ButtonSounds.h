// ButtonSounds — what the toolkit's buttons play on a click: the host
// installs the two players at boot.
#pragma once

namespace KSFramework {

// The named click sound is the audio manager's PlayClip(name, order 1000,
// not exclusive); the package's own click sound is played at its volume.
void InstallButtonSounds();

}  // namespace KSFramework
