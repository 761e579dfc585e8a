// KSGame — the component that marks the switch from the hot-update phase to
// the game; Main::GotoGame adds it to the boot object.  Its creation step
// only records the newest component in Instance so far.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace lua {
class Env;
}

namespace KSFramework {

class KSGame : public engine::Component {
public:
    // The newest component; it keeps pointing at it after it is destroyed
    // (and reads null then) until the next one is created.
    static inline engine::Ref<KSGame> Instance;

    // Publishes the class as KSFramework.KSGame.
    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;
};

}  // namespace KSFramework
