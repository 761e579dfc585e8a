// Painter — the stage drawn into a picture: the root at the screen's size,
// each visible object scaled from design units by the root's scale factor.
// Images and loaders draw their textures (or sprite rectangles) stretched
// to their size, graphs are filled shapes, texts are rasterised in their
// font (the default font when theirs is missing).
#pragma once

#include "base/Bytes.h"
#include "platform/ui/Canvas.h"

namespace ui {

class Root;

class Painter {
public:
    Painter() = delete;

    // On a black background.
    static Canvas render(const Root& root);
    static base::Bytes renderPng(const Root& root);
};

}  // namespace ui
