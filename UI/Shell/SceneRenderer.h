#pragma once

// How the program's scenes are drawn. On a Mac the GPU draws them (Metal). Elsewhere
// there is no GPU to count on, and a software stand-in for one (Mesa's llvmpipe)
// keeps several times the memory of Qt's own software renderer, which draws every
// view the same: so that one draws them there. Call it before the first window.
namespace SceneRenderer {

void choose();
// Whether scenes are drawn by Qt's software renderer.
bool software();

} // namespace SceneRenderer
