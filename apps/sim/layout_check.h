#pragma once
// `patrol-sim layout`: every screen of every scene laid out at one aspect ratio and checked for controls that
// overlap a banner slot, each other or the screen's edge, and for texts that do not fit their widgets.
#include <string>
#include <vector>

#include "platform/ui_layout.h"

namespace patrol::sim {

// A banner slot's area on screen, named by where it is anchored.
struct ReservedArea {
  std::string name;
  Rect rect;
};

// The problems of the widgets as laid out (`items`, back to front) on a screen of `width` x `height` with the
// banner areas `reserved`, each a line naming the objects. A control entirely under a picture drawn over it that
// takes a good part of the screen (a panel, not a card) is behind that panel and not checked; so is one drawn before the panel `front` (when given) within that panel's area.
std::vector<std::string> LayoutProblems(const std::vector<UiItem>& items, float width, float height,
                                        const std::vector<ReservedArea>& reserved, const GameObject* front = nullptr);

// `patrol-sim layout [--aspect W:H]`; prints every problem and "layout: N problems"; 0 only when there are none.
int RunLayout(int argc, char** argv);

}  // namespace patrol::sim
