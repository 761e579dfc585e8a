// Window — a component shown on the root: a content pane, a sorting order
// and the hooks the toolkit calls as it is shown and hidden.
//
//   Show()           first time: onto the root, OnInit, then DoShowAnimation;
//                    later: onto the root, DoShowAnimation
//   DoShowAnimation  by default OnShown
//   Hide()           while shown: DoHideAnimation, by default HideImmediately
//   HideImmediately  off the root, then OnHide
//   Dispose          off the root (OnHide) and disposed with its content
#pragma once

#include <memory>

#include "platform/ui/Component.h"

namespace ui {

class Window : public Component {
public:
    const char* kind() const override { return "window"; }

    Component* contentPane() const noexcept { return contentPane_.get(); }
    // Replaces (and disposes) the old pane.
    void setContentPane(std::shared_ptr<Component> pane);

    int sortingOrder() const noexcept { return sortingOrder_; }
    void setSortingOrder(int order);
    bool isShowing() const noexcept;
    bool inited() const noexcept { return inited_; }

    void Show();
    void Hide();
    void HideImmediately();
    // The size of the root.
    void MakeFullScreen();

    virtual void Dispose();
    void dispose() override { Dispose(); }

    Object* findPath(std::string_view path) const override;

protected:
    friend class Root;
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void DoShowAnimation() { OnShown(); }
    virtual void DoHideAnimation() { HideImmediately(); }

private:
    std::shared_ptr<Component> contentPane_;
    int sortingOrder_ = 0;
    bool inited_ = false;
};

}  // namespace ui
