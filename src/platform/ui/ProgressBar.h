// ProgressBar — a value between a minimum and a maximum; a child named
// "bar" is sized to the filled part.
#pragma once

#include "platform/ui/Component.h"

namespace ui {

class ProgressBar : public Component {
public:
    const char* kind() const override { return "progress"; }

    double min = 0, max = 100;
    double value() const noexcept { return value_; }
    // Clamped to [min, max].
    virtual void setValue(double value);

    // min max value
    void setup(const pugi::xml_node& element) override;

protected:
    void setupExtension(const pugi::xml_node& element) override;
    void constructExtension(const pugi::xml_node& element) override;

private:
    void readRange(const pugi::xml_node& element);
    void layoutBar();

    double value_ = 0;
    float barFullWidth_ = 0;
};

}  // namespace ui
