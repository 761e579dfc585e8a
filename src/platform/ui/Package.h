// Package — a UI package: the components, images and sounds one package
// description names, and the client's registry of added packages through
// which scripts and the toolkit create objects.
//
// A description is the XML of docs/ui-package.md, carried by a bundle as a
// UI package asset; its images and sounds are textures and audio clips of
// the same bundle.  An item is addressed by its URL "ui://Package/Item".
// Main thread only.
#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture2D.h"

namespace engine {
class AssetBundle;
}

namespace ui {

class Object;
class Package;

struct PackageItem {
    enum class Type { Component, Image, Sound };

    const Package* owner = nullptr;
    Type type = Type::Component;
    std::string name;
    // Components: the identifier translations address (the name unless set)
    // and the kind the component is ("" for a plain component, "button", ...).
    std::string id;
    std::string extension;
    pugi::xml_node node;
    std::shared_ptr<engine::Texture2D> texture;  // images
    std::shared_ptr<engine::AudioClip> clip;     // sounds
    float volume = 1;                            // sounds

    std::string url() const;
};

class Package {
public:
    // Resources a description refers to, by asset name.
    struct Assets {
        std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> textures;
        std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
    };

    // Checks a description without adding it: well-formed XML, one
    // <package> with a name, items with distinct names, images and sounds
    // naming assets in `assetNames`.  Returns the package's name; throws
    // std::invalid_argument.
    static std::string check(std::string_view description, const std::vector<std::string>& assetNames);

    // Adds every UI package asset of the bundle, with the bundle's textures
    // and clips; returns the packages.  A package of the same name is
    // replaced.  Throws std::invalid_argument for a bad description.
    static std::vector<Package*> addPackage(engine::AssetBundle& bundle);
    static Package* addPackage(std::string_view description, Assets assets);
    static void removePackage(std::string_view name);
    static void removeAllPackages();
    static Package* getByName(std::string_view name);
    static std::vector<std::string> packageNames();

    // The URL of the item, nothing when the package or the item is unknown.
    static std::optional<std::string> getItemURL(std::string_view packageName, std::string_view resourceName);
    // The item a "ui://Package/Item" URL names; null when none.
    static const PackageItem* getItemByURL(std::string_view url);
    // A new object of the item.  Throws std::invalid_argument naming the
    // package and the resource when either is unknown or the item is a sound.
    static std::shared_ptr<Object> createObject(std::string_view packageName, std::string_view resourceName);
    static std::shared_ptr<Object> createObjectFromURL(std::string_view url);
    static std::shared_ptr<Object> createObject(const PackageItem& item);

    const std::string& name() const noexcept { return name_; }
    const PackageItem* getItem(std::string_view name) const;
    const std::map<std::string, PackageItem, std::less<>>& items() const noexcept { return items_; }

private:
    Package() = default;
    static std::unique_ptr<Package> parse(std::string_view description, const Assets* assets,
                                          const std::vector<std::string>* assetNames);

    std::string name_;
    pugi::xml_document document_;
    std::map<std::string, PackageItem, std::less<>> items_;
};

}  // namespace ui
