// Loader — package content and the external-load paths.
#include "platform/ui/Loader.h"

#include "platform/ui/Attributes.h"
#include "platform/ui/Package.h"

namespace ui {

void Loader::setUrl(const std::string& url) {
    if (url == url_) return;
    clearContent();
    url_ = url;
    if (url_.empty()) return;
    if (!url_.starts_with("ui://")) {
        LoadExternal();
        return;
    }
    const PackageItem* item = Package::getItemByURL(url_);
    if (!item || item->type == PackageItem::Type::Sound) {
        state_ = LoaderState::Failed;
        return;
    }
    if (item->type == PackageItem::Type::Image) {
        texture_ = item->texture ? std::make_shared<Texture>(item->texture, ReleaseMode::Unload) : nullptr;
        state_ = texture_ ? LoaderState::Loaded : LoaderState::Failed;
        return;
    }
    addChild(Package::createObject(*item));
    state_ = LoaderState::Loaded;
}

Object* Loader::content() const { return numChildren() > 0 ? getChildAt(0) : nullptr; }

void Loader::onExternalLoadSuccess(std::shared_ptr<Texture> texture) {
    if (isDisposed()) return;
    // The same texture handed in twice is kept, since freeing it would dispose the one about to be
    // shown.
    if (external_ && texture_ && texture_ != texture) FreeExternal(texture_);
    texture_ = std::move(texture);
    // A null texture counts as a failed load.
    external_ = texture_ != nullptr;
    state_ = texture_ ? LoaderState::Loaded : LoaderState::Failed;
}

void Loader::onExternalLoadFailed() {
    if (isDisposed()) return;
    state_ = LoaderState::Failed;
}

void Loader::LoadExternal() { onExternalLoadFailed(); }

void Loader::FreeExternal(const std::shared_ptr<Texture>& texture) { texture->dispose(); }

void Loader::clearContent() {
    if (external_ && texture_) FreeExternal(texture_);
    texture_.reset();
    external_ = false;
    while (numChildren() > 0) getChildAt(numChildren() - 1)->dispose();
    state_ = LoaderState::Empty;
}

void Loader::dispose() {
    if (isDisposed()) return;
    if (external_ && texture_) FreeExternal(texture_);
    texture_.reset();
    external_ = false;
    Component::dispose();
}

void Loader::setup(const pugi::xml_node& element) {
    Component::setup(element);
    // Without a url attribute this passes the present URL, which setUrl ignores.
    setUrl(attributes::text(element, "url", url_));
}

}  // namespace ui
