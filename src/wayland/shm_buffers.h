// SPDX-License-Identifier: MIT
// The pictures handed to the compositor: buffers in shared memory, each holding the frame
// it was last given, so that a new frame written into it needs only the pixels that either
// frame reached (everywhere else both are the cleared tone).
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "session/reached_pixels.h"

namespace purunimo {

class ShmBuffers {
 public:
  explicit ShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // Later buffers are made at this size; those of another size go.
  void Resize(int width, int height);

  struct Target {
    wl_buffer* buffer;
    uint8_t* pixels;  // rows of stride bytes, 8-bit blue, green, red and an unused byte
    int stride;
    PixelBox write;  // what the new frame must write (the whole buffer when it is new)
  };
  // A buffer the compositor no longer reads, for a frame that reaches `reached`; none
  // while every buffer is on its way to the screen, or when shared memory is refused.
  std::optional<Target> Take(const PixelBox& reached);
  // Shared memory could not be had: this surface cannot show anything.
  bool Failed() const { return failed_; }

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    uint8_t* pixels = nullptr;
    size_t size = 0;
    bool busy = false;  // attached and not yet released by the compositor
    KeptFrame kept;
  };
  Buffer* Make();
  static void Destroy(Buffer& buffer);
  static void OnRelease(void* data, wl_buffer*);

  wl_shm* shm_;
  int width_ = 0, height_ = 0;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  bool failed_ = false;
};

}  // namespace purunimo
