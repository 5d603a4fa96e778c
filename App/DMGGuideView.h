#pragma once

#include <QSize>
#include <QString>

// The install-guide picture shown behind the disk image's window.
namespace DMGGuideView {

constexpr QSize size{1100, 760};
constexpr int scale = 2;

// Draws the guide at its size and scale (2200 × 1520 pixels), writes it to a PNG
// file and prints the path as given. Returns the exit status: 1, with a line
// saying so, when the picture could not be rendered or the file not written.
int render(const QString &path);

} // namespace DMGGuideView
