#include "PanelPlacement.h"

#include <algorithm>

namespace {

// Between the item and the panel.
constexpr int kGap = 4;
// From the corner of the available area, without an item.
constexpr int kCornerInset = 8;

enum class Edge { Top, Bottom, Left, Right };

int within(int value, int low, int length, int size)
{
    return std::max(low, std::min(value, low + length - size));
}

} // namespace

QPoint PanelPlacement::place(const QRect &item, const QRect &screen, const QRect &available, const QSize &panel)
{
    const int w = panel.width(), h = panel.height();
    QPoint at;
    if (!item.isValid()) {
        at = QPoint(available.x() + available.width() - w - kCornerInset, available.y() + kGap);
    } else {
        // The tray's edge: the strip of the screen the desktop's panel keeps for
        // itself that holds the item; without one, the screen edge nearest the item.
        const int top = item.top() - screen.top();
        const int bottom = screen.y() + screen.height() - (item.y() + item.height());
        const int left = item.left() - screen.left();
        const int right = screen.x() + screen.width() - (item.x() + item.width());
        Edge edge;
        if (item.y() + item.height() <= available.y())
            edge = Edge::Top;
        else if (item.y() >= available.y() + available.height())
            edge = Edge::Bottom;
        else if (item.x() + item.width() <= available.x())
            edge = Edge::Left;
        else if (item.x() >= available.x() + available.width())
            edge = Edge::Right;
        else {
            const int nearest = std::min({top, bottom, left, right});
            edge = nearest == top ? Edge::Top : nearest == bottom ? Edge::Bottom : nearest == left ? Edge::Left : Edge::Right;
        }
        const int centredX = item.x() + item.width() / 2 - w / 2;
        switch (edge) {
        case Edge::Top:
            at = QPoint(centredX, item.y() + item.height() + kGap);
            break;
        case Edge::Bottom:
            at = QPoint(centredX, item.y() - kGap - h);
            break;
        case Edge::Left:
            at = QPoint(item.x() + item.width() + kGap, item.y());
            break;
        case Edge::Right:
            at = QPoint(item.x() - kGap - w, item.y());
            break;
        }
    }
    return QPoint(within(at.x(), available.x(), available.width(), w),
                  within(at.y(), available.y(), available.height(), h));
}
