// GuiUtility — the engine's own interface services: the system clipboard's
// text (the headless engine keeps it in the process).  Main thread only.
#pragma once

#include <string>

namespace engine {

class GuiUtility {
public:
    GuiUtility() = delete;

    static const std::string& systemCopyBuffer() noexcept { return copyBuffer_; }
    static void setSystemCopyBuffer(std::string text) { copyBuffer_ = std::move(text); }

private:
    static inline std::string copyBuffer_;
};

}  // namespace engine
