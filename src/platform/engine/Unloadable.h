// Unloadable — what a bundle needs of everything it makes, its own assets
// and the engine's other asset classes (materials) alike: a way to destroy
// the object when the bundle is unloaded with its objects, and whether any
// part of it is still held elsewhere.
#pragma once

namespace engine {

class Unloadable {
public:
    virtual ~Unloadable() = default;

protected:
    Unloadable() = default;
    Unloadable(const Unloadable&) = default;
    Unloadable& operator=(const Unloadable&) = default;

    // Marks the object, and the parts that die with it, destroyed.
    virtual void destroyUnloaded() = 0;
    // True while someone outside keeps one of its parts: an atlas whose
    // sprite is still held is in use even when the atlas itself is not.
    virtual bool partsInUse() const { return false; }

private:
    friend class AssetBundle;
    friend class BundleRegistry;
};

}  // namespace engine
