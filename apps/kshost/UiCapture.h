// UiCapture — the run's views of the UI: screenshots of the stage at the
// frames asked for, checks of the stage against golden screenshots, and the
// UI tree as text after the last frame.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/engine/Component.h"

namespace kshost {

class UiCapture : public engine::Component {
public:
    struct Goldens {
        std::vector<Screenshot> screenshots;
        double tolerance = 0;  // the share of pixels that may differ
    };

    UiCapture(std::vector<Screenshot> screenshots, Goldens goldens)
        : screenshots_(std::move(screenshots)), goldens_(std::move(goldens)) {}

    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<UiCapture>(*this); }

    // The tree of the stage, or a line saying there is none.
    static void printTree(std::ostream& out);

    // What each failed golden check said, in the order of the run.
    const std::vector<std::string>& goldenFailures() const { return goldenFailures_; }

protected:
    void lateUpdate() override;

private:
    std::vector<Screenshot> screenshots_;
    Goldens goldens_;
    std::vector<std::string> goldenFailures_;
};

}  // namespace kshost
