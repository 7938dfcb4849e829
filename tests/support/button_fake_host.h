// SPDX-License-Identifier: MIT
// A ButtonHost that records what the button asks of its window, for the unit tests.
#pragma once

#include <string>
#include <vector>

#include "button/button_host.h"
#include "button/command.h"

namespace purunimo::testing {

struct RecordingHost : ButtonHost {
  ControlSize size{975, 375, 65, 25};
  FontRef ambient = std::make_shared<CaptionFont>(CaptionFont{"Tahoma", 8, 0, 400});

  struct Face {
    ButtonPicture picture;
    bool hot;
    FacePlan plan;
  };
  std::vector<Face> faces;
  std::vector<std::string> notices;  // "Enabled", "Caption", ...
  int clicks = 0;
  int timerStarts = 0;
  int captionUpdates = 0;
  bool opaque = true;

  ControlSize Size() const override { return size; }
  FontRef AmbientFont() const override { return ambient; }
  void DrawFace(ButtonPicture picture, const FacePlan& plan) override {
    faces.push_back({picture, IsHot(plan), plan});
  }
  void CaptionChanged(const CaptionLabel&) override { ++captionUpdates; }
  void BackgroundChanged(bool o) override { opaque = o; }
  void StartTimer(uint32_t) override { ++timerStarts; }
  void PropertyChanged(std::string_view key) override { notices.emplace_back(key); }
  void Click() override { ++clicks; }

  // The hot look has the lavender grey on top.
  static bool IsHot(const FacePlan& plan) { return plan.vertices[0].red < plan.vertices[1].red; }

  std::vector<ButtonPicture> Pictures() const {
    std::vector<ButtonPicture> out;
    for (const Face& f : faces) out.push_back(f.picture);
    return out;
  }
  void Clear() {
    faces.clear();
    notices.clear();
    clicks = 0;
  }
};

}  // namespace purunimo::testing
