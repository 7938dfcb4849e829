# SPDX-License-Identifier: MIT
# The tools' build step, sourced by them from the repository's top folder: configures a
# preset's tree and builds it, keeping what both print in build/ and showing it when a step
# fails (the configure log whole, the build log's last 40 lines).
#   build_preset PRESET [TARGET...]   the whole tree, or only the targets named
#   build_preset --shown PRESET ...   the build's output shown as it runs, and kept
# The build takes $jobs jobs when the tool has set it, else one per processor.

build_preset() {
  local shown=0
  if [[ "${1:-}" == --shown ]]; then shown=1; shift; fi
  local preset=${1:?usage: build_preset [--shown] PRESET [TARGET...]}
  shift
  local build=(cmake --build --preset "$preset" -j "${jobs:-$(nproc 2>/dev/null || echo 2)}")
  (( $# == 0 )) || build+=(--target "$@")
  mkdir -p build
  cmake --preset "$preset" >"build/configure-$preset.log" 2>&1 ||
    { cat "build/configure-$preset.log"; return 1; }
  if (( shown )); then
    "${build[@]}" 2>&1 | tee "build/build-$preset.log"
    return "${PIPESTATUS[0]}"
  fi
  "${build[@]}" >"build/build-$preset.log" 2>&1 || { tail -n 40 "build/build-$preset.log"; return 1; }
}
