// The saver window's load steps that shape the surface: radii, tables, lumps, lattice.
#include "render/saver_scene.h"

namespace purunimo {

SaverScene::SaverScene(const Settings& settings)
    : settings_(settings), surface_(Surface::Create()), ahead_(settings.RenderSpeed) {
  for (float& size : settings_.LumpSize) size = size / 100.0f;
  surface_->LoadTables();
  surface_->SetUp(settings_.LumpSize[0], settings_.LumpSize[1], settings_.LumpSize[2],
                  settings_.ColorTone, settings_.GridSize);
  surface_->InitGrid();
}

}  // namespace purunimo
