// UiCapture — the run's views of the UI: screenshots of the stage at the
// frames asked for, and the UI tree as text after the last frame.
#pragma once

#include <ostream>
#include <vector>

#include "CommandLine.h"
#include "platform/engine/Component.h"

namespace kshost {

class UiCapture : public engine::Component {
public:
    explicit UiCapture(std::vector<Screenshot> screenshots) : screenshots_(std::move(screenshots)) {}

    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<UiCapture>(*this); }

    // The tree of the stage, or a line saying there is none.
    static void printTree(std::ostream& out);

protected:
    void lateUpdate() override;

private:
    std::vector<Screenshot> screenshots_;
};

}  // namespace kshost
