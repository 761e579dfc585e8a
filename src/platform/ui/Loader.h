// Loader — the toolkit's loader object, which shows the content named by a
// URL inside a window.  Applications derive their own loader class from it
// and register it with ObjectFactory.
#pragma once

namespace ui {

class Loader {
public:
    virtual ~Loader() = default;
};

}  // namespace ui
