// Label — a component showing a title and an icon: its children named
// "title" (a text) and "icon" (a loader) show them when it has such
// children.
#pragma once

#include <string>

#include "platform/ui/Component.h"

namespace ui {

class Label : public Component {
public:
    const char* kind() const override { return "label"; }

    std::string text() const override { return title_; }
    void setText(const std::string& title) override;
    const std::string& icon() const noexcept { return icon_; }
    void setIcon(const std::string& url);

    // title icon
    void setup(const pugi::xml_node& element) override;

protected:
    void setupExtension(const pugi::xml_node& element) override;
    void constructExtension(const pugi::xml_node& element) override;

private:
    void readTitleAndIcon(const pugi::xml_node& element);

    std::string title_;
    std::string icon_;
};

}  // namespace ui
