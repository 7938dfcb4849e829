// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: a private scratch folder for the files they write, a check
// that stops the run with a message (libFuzzer keeps the input), and a vertex sink that
// holds the polygoniser's output to the lattice's cube.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace purunimo::fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// A folder of this process's own, removed when it ends.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "purunimo-fuzz-XXXXXX");
    Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder could be made");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Every vertex lies in the lattice's cube [-1, 1]^3, every colour component is the
// vertex's distance from the centre (at most sqrt 3) plus at most 0.1, and vertices come
// in whole triangles.
struct CubeSink {
  long vertices = 0;
  void Colour(float r, float g, float b) {
    for (float c : {r, g, b}) Require(c >= 0.0f && c <= 1.84f, "a colour within 0 to sqrt 3 + 0.1");
  }
  void Vertex(float x, float y, float z) {
    for (float c : {x, y, z})
      Require(c >= -1.0f && c <= 1.0f, "a vertex within the lattice's cube");
    ++vertices;
  }
  void End() const { Require(vertices % 3 == 0, "whole triangles"); }
};

}  // namespace purunimo::fuzz
