// PopupMenu — a column of buttons shown over everything on the stage's
// root, under an object or at a point: a click on an item runs its callback
// and hides the menu.  Its content is a component named "PopupMenu" whose
// items are buttons named by their captions, so input paths reach them
// ("PopupMenu/Save").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Component.h"

namespace ui {

class PopupMenu : public std::enable_shared_from_this<PopupMenu> {
public:
    using Callback = std::function<void()>;

    static constexpr float ItemWidth = 200, ItemHeight = 40;

    PopupMenu();
    ~PopupMenu();

    // Throws std::invalid_argument for an empty or repeated caption.
    void addItem(const std::string& caption, Callback callback);
    // False when there is no such item.
    bool removeItem(const std::string& caption);
    void clearItems();
    int itemCount() const noexcept { return static_cast<int>(content_->numChildren()); }

    // On the root, under `target` (at the root's top left when null).
    void show(Object* target);
    void showAt(float x, float y);
    void hide();
    bool isShowing() const noexcept { return content_->parent() != nullptr; }
    Component& contentPane() const noexcept { return *content_; }

private:
    void layout();

    std::shared_ptr<Component> content_;
};

}  // namespace ui
