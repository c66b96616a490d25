#pragma once

namespace tq5 {

// Chooses how the web view's frames are put on screen, before any window exists: with
// OpenGL where a hardware driver is present, in software where OpenGL would itself be a
// software rasteriser running on the GUI thread (which also carries the page's bridge).
void chooseWebViewCompositing();

}  // namespace tq5
