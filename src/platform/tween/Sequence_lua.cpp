// Sequence_lua — Engine.Sequence; scripts make one with Engine.Sequence()
// or Engine.TweenManager.Sequence(), both running.
#include "platform/tween/Sequence.h"

#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"
#include "platform/tween/TweenManager.h"

namespace tween {
namespace {

// Gives scripts the sequence class. Construction goes through TweenManager::sequence(), not
// straight to the C++ constructor, and the placing methods return the sequence itself, so script
// calls can be chained.
lua::Owned<Sequence> make() { return {TweenManager::sequence()}; }
int sizeOf(const Sequence& sequence) { return static_cast<int>(sequence.size()); }

}  // namespace

void registerSequenceGlue(lua::Env& env) {
    // Tween is named as the base, so its own registration has to run first, as RegisterGlue
    // arranges.
    lua::Class<Sequence>(env, "Engine.Sequence")
        .base<Tween>()
        .constructor(&make)
        .method("Append", &Sequence::append)
        .method("Join", &Sequence::join)
        .method("Insert", &Sequence::insert)
        .method("AppendInterval", &Sequence::appendInterval)
        .method("AppendCallback", &Sequence::appendCallback)
        .method("InsertCallback", &Sequence::insertCallback)
        .property("size", &sizeOf);
}

}  // namespace tween
