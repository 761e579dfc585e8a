// Loader_lua — UI.Loader and UI.LoaderState.
#include "platform/ui/Loader.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Glue.h"
#include "platform/ui/ObjectFactory.h"

namespace ui {
namespace {

// A loader of the class the factory makes (an application's extension).
lua::Owned<Loader> make() { return {ObjectFactory::newLoader()}; }
// Gives scripts the loader as UI.Loader and its states as UI.LoaderState. Of the loader's own
// properties only url can be written: that runs setUrl, and state, texture and content then show
// the outcome.
std::string urlOf(const Loader& loader) { return loader.url(); }
LoaderState stateOf(const Loader& loader) { return loader.state(); }
// The caller shares the texture object, but an external one is still disposed by the plain
// FreeExternal when the URL changes.
std::shared_ptr<Texture> textureOf(const Loader& loader) { return loader.texture(); }
// A package image shows through the texture and adds no child, so this is for components.
Object* contentOf(const Loader& loader) { return loader.content(); }

}  // namespace

void registerLoaderGlue(lua::Env& env) {
    lua::Enum<LoaderState>(env, "UI.LoaderState")
        .value("Empty", LoaderState::Empty)
        .value("Loaded", LoaderState::Loaded)
        .value("Failed", LoaderState::Failed);
    lua::Class<Loader>(env, "UI.Loader")
        .base<Component>()
        .constructor(&make)
        .property("url", &urlOf, &Loader::setUrl)
        .property("state", &stateOf)
        .property("texture", &textureOf)
        .property("content", &contentOf);
}

}  // namespace ui
