// The saver's load steps that shape the surface: radii, tables, lumps, lattice.
#include "session/saver_session.h"

namespace purunimo {

SaverSession::SaverSession(const Settings& settings, SaverStart start)
    : settings_(settings), start_(start), surface_(Surface::Create()) {
  for (float& size : settings_.LumpSize) size = size / 100.0f;
}

SaverSession SaverSession::Loaded(const Settings& settings, SaverStart start) {
  SaverSession session(settings, start);
  session.Load();
  return session;
}

void SaverSession::LoadTables() { surface_->LoadTables(); }

void SaverSession::PlaceLumps() {
  surface_->SetUp(settings_.LumpSize[0], settings_.LumpSize[1], settings_.LumpSize[2],
                  settings_.ColorTone, settings_.GridSize);
  surface_->InitGrid();
}

}  // namespace purunimo
