// SPDX-License-Identifier: MIT
// The saver's load steps that shape the surface: tables, lumps, lattice.
#include "session/saver_session.h"

namespace purunimo {

SaverSession::SaverSession(const SessionSetup& setup)
    : setup_(setup), surface_(Surface::Create()) {}

SaverSession SaverSession::Loaded(const SessionSetup& setup) {
  SaverSession session(setup);
  session.LoadTables();
  session.PlaceLumps();
  return session;
}

void SaverSession::LoadTables() { surface_->LoadTables(); }

void SaverSession::PlaceLumps() {
  surface_->SetUp(setup_.radii[0], setup_.radii[1], setup_.radii[2], setup_.tone, setup_.grid);
  surface_->InitGrid();
}

}  // namespace purunimo
