// Loader — shows the content a URL names: a package image or component
// ("ui://Package/Item"), or an external image that a derived class loads
// (LoadExternal) and hands back through the success or failure path.
// Applications register their derived class with ObjectFactory.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/Texture.h"

namespace ui {

enum class LoaderState { Empty, Loaded, Failed };

class Loader : public Component {
public:
    const char* kind() const override { return "loader"; }

    const std::string& url() const noexcept { return url_; }
    // Lets go of the old content (an external texture through
    // FreeExternal) and loads the new one.  An unknown package item is the
    // failure state.
    void setUrl(const std::string& url);

    LoaderState state() const noexcept { return state_; }
    // The texture shown; null when none.
    const std::shared_ptr<Texture>& texture() const noexcept { return texture_; }
    // A package component shown; null when none.
    Object* content() const;

    // Load-success and load-failure paths for external content.
    void onExternalLoadSuccess(std::shared_ptr<Texture> texture);
    void onExternalLoadFailed();

    void dispose() override;
    // url
    void setup(const pugi::xml_node& element) override;

protected:
    // A URL that is not a package item: the plain loader has no way to load
    // it and fails.
    virtual void LoadExternal();
    // The external texture is no longer shown.
    virtual void FreeExternal(const std::shared_ptr<Texture>& texture);

private:
    void clearContent();

    std::string url_;
    LoaderState state_ = LoaderState::Empty;
    std::shared_ptr<Texture> texture_;
    bool external_ = false;
};

}  // namespace ui
