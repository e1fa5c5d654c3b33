#pragma once
// Size of the drawable area in pixels. The window sets it whenever it changes; headless runs keep
// the default 1280x720, so screen-space maths (camera rays, UI rectangles) is the same in both.
namespace engine::Screen {

int width();
int height();
// Sizes below 1 pixel are raised to 1.
void SetSize(int width, int height);

}  // namespace engine::Screen
