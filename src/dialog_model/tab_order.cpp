// SPDX-License-Identifier: MIT
// Reading order from the layout table, in the window's coordinates.
#include "dialog_model/tab_order.h"

#include <algorithm>
#include <utility>

namespace purunimo {
namespace {

bool TakesFocus(const ControlEntry& control) {
  return control.visible &&
         (control.kind == ControlKind::HScrollBar || control.kind == ControlKind::CommandButton);
}

// The control's top-left corner in the window: positions are relative to the parent, so
// the parents' corners add up (a parent's border moves all its children alike).
std::pair<int32_t, int32_t> TopLeftInWindow(const ControlEntry& control) {
  int32_t top = control.pixels.top, left = control.pixels.left;
  for (ControlId parent = control.parent; parent != ControlId::kWindow;) {
    const ControlEntry& p = Control(parent);
    top += p.pixels.top;
    left += p.pixels.left;
    parent = p.parent;
  }
  return {top, left};
}

}  // namespace

std::vector<ControlId> DialogTabOrder() {
  std::vector<ControlId> order;
  for (const ControlEntry& control : DialogControls()) {
    if (TakesFocus(control)) order.push_back(control.id);
  }
  std::stable_sort(order.begin(), order.end(), [](ControlId a, ControlId b) {
    return TopLeftInWindow(Control(a)) < TopLeftInWindow(Control(b));
  });
  return order;
}

}  // namespace purunimo
