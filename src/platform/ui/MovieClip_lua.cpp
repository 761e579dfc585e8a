// MovieClip_lua — UI.MovieClip.
#include "platform/ui/MovieClip.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Binds MovieClip to scripts as UI.MovieClip. frameCount and fps are written straight into the
// clip, while frame and playing go through setters that wrap the number and start or stop the
// timer.
int frameOf(const MovieClip& clip) { return clip.frame(); }
bool playingOf(const MovieClip& clip) { return clip.playing(); }

}  // namespace

void registerMovieClipGlue(lua::Env& env) {
    lua::Class<MovieClip>(env, "UI.MovieClip")
        .base<Object>()
        .constructor<>()
        .field("frameCount", &MovieClip::frameCount)
        .field("fps", &MovieClip::fps)
        .property("frame", &frameOf, &MovieClip::setFrame)
        .property("playing", &playingOf, &MovieClip::setPlaying);
}

}  // namespace ui
