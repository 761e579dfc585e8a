// Window — showing, hiding and disposal on the stage's root.
#include "platform/ui/Window.h"

#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace ui {

// Moves a window on and off the stage's root and looks after its content pane. No shown flag is
// stored: a window counts as showing while its parent is a Root, and the methods decide what to do
// from that.
void Window::setContentPane(std::shared_ptr<Component> pane) {
    if (pane == contentPane_) return;
    if (contentPane_) contentPane_->dispose();
    contentPane_ = std::move(pane);
    if (!contentPane_) return;
    addChildAt(contentPane_, 0);
    if (width == 0 && height == 0) setSize(contentPane_->width, contentPane_->height);
}

void Window::setSortingOrder(int order) {
    sortingOrder_ = order;
    if (auto* root = dynamic_cast<Root*>(parent())) root->sortWindow(*this);
}

bool Window::isShowing() const noexcept { return dynamic_cast<const Root*>(parent()) != nullptr; }

void Window::Show() {
    if (isDisposed()) return;
    const bool wasShowing = isShowing();
    Stage::instance().root().showWindow(std::static_pointer_cast<Window>(shared_from_this()));
    if (wasShowing) return;
    // The flag is set before the hook runs, so a Show made from inside OnInit cannot run it a
    // second time.
    if (!inited_) {
        inited_ = true;
        OnInit();
    }
    // Asked again because OnInit may itself have hidden or disposed the window.
    if (isShowing()) DoShowAnimation();
}

void Window::Hide() {
    if (isShowing()) DoHideAnimation();
}

void Window::HideImmediately() {
    if (auto* root = dynamic_cast<Root*>(parent())) root->hideWindowImmediately(*this);
}

void Window::MakeFullScreen() {
    if (!Stage::hasInstance()) return;
    const Root& root = Stage::instance().root();
    setSize(root.width, root.height);
    if (contentPane_) contentPane_->setSize(root.width, root.height);
}

void Window::Dispose() {
    if (isDisposed()) return;
    // Leaving the root may release the last outside reference, so this one keeps the window alive
    // until the function ends.
    const std::shared_ptr<engine::Object> keep = weak_from_this().lock();
    HideImmediately();
    contentPane_.reset();
    Component::dispose();
}

Object* Window::findPath(std::string_view path) const {
    return contentPane_ ? contentPane_->findPath(path) : Component::findPath(path);
}

}  // namespace ui
