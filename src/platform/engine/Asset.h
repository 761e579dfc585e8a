// Asset — base of the objects that bundles hand out (texts, textures,
// clips, atlases and their sprites, templates, manifests...).  A bundle owns
// what it loads; unloading the bundle with its objects destroys them, after
// which every Ref to them reads null even where a shared_ptr still keeps the
// memory.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Unloadable.h"

#include <string>

namespace engine {

class Asset : public Object, public Unloadable {
public:
    explicit Asset(std::string name) : Object(std::move(name)) {}

protected:
    // The parts an asset owns that die with it; the default owns none.
    virtual void destroyParts() {}
    static void destroyPart(Asset& part) { part.destroyUnloaded(); }

    void destroyUnloaded() final {
        destroyParts();
        markDestroyed();
    }
};

}  // namespace engine
