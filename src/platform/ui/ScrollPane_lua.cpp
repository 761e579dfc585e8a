// ScrollPane_lua — UI.ScrollPane and UI.ScrollType.
#include "platform/ui/ScrollPane.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Component.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Gives Lua scripts the scroll pane and its scroll types. The small functions adapt the pane's
// getters to free functions that take the pane, while setters and scroll methods are bound
// directly and so clamp as they do for C++ callers. A script may still hold a pane after its
// component is disposed, and calls that need the component then throw.
Component* ownerOf(const ScrollPane& pane) { return &pane.owner(); }
// Read from the pane itself, so it still answers after detach, whereas setting a position then
// throws.
float posXOf(const ScrollPane& pane) { return pane.posX(); }
float posYOf(const ScrollPane& pane) { return pane.posY(); }
float percXOf(const ScrollPane& pane) { return pane.percX(); }
float percYOf(const ScrollPane& pane) { return pane.percY(); }
// This and the three sizes below ask the owner each time, so they follow its present size and
// throw std::logic_error once the pane is detached.
float viewWidthOf(const ScrollPane& pane) { return pane.viewWidth(); }
float viewHeightOf(const ScrollPane& pane) { return pane.viewHeight(); }
float contentWidthOf(const ScrollPane& pane) { return pane.contentWidth(); }
float contentHeightOf(const ScrollPane& pane) { return pane.contentHeight(); }
bool bottomMostOf(const ScrollPane& pane) { return pane.isBottomMost(); }
bool rightMostOf(const ScrollPane& pane) { return pane.isRightMost(); }

}  // namespace

void registerScrollPaneGlue(lua::Env& env) {
    lua::Enum<ScrollType>(env, "UI.ScrollType")
        .value("Horizontal", ScrollType::Horizontal)
        .value("Vertical", ScrollType::Vertical)
        .value("Both", ScrollType::Both);
    // No constructor is registered, because a pane needs the component it scrolls. Entries with a
    // single function, such as the sizes and the end tests, have no setter.
    lua::Class<ScrollPane>(env, "UI.ScrollPane")
        .property("owner", &ownerOf)
        .property("posX", &posXOf, &ScrollPane::setPosX)
        .property("posY", &posYOf, &ScrollPane::setPosY)
        .property("percX", &percXOf, &ScrollPane::setPercX)
        .property("percY", &percYOf, &ScrollPane::setPercY)
        .property("viewWidth", &viewWidthOf)
        .property("viewHeight", &viewHeightOf)
        .property("contentWidth", &contentWidthOf)
        .property("contentHeight", &contentHeightOf)
        .property("isBottomMost", &bottomMostOf)
        .property("isRightMost", &rightMostOf)
        .field("touchEffect", &ScrollPane::touchEffect)
        .method("ScrollTop", &ScrollPane::scrollTop)
        .method("ScrollBottom", &ScrollPane::scrollBottom)
        .method("ScrollLeft", &ScrollPane::scrollLeft)
        .method("ScrollRight", &ScrollPane::scrollRight)
        .method("ScrollToView", &ScrollPane::scrollToView);
}

}  // namespace ui
