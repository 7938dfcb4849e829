// SPDX-License-Identifier: MIT
// Each buffer is its own memory file, mapped here and in the compositor; its pool goes at
// once (the buffer keeps the memory). The compositor releases a buffer once it has what it
// needs from it; a released buffer takes the next frame.
#include "wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace purunimo {
namespace {

// Two on their way to the screen and one being written is the most a paced client holds;
// one more rides out a compositor that releases late. Beyond that a frame is not shown.
constexpr size_t kMostBuffers = 4;

}  // namespace

ShmBuffers::~ShmBuffers() {
  for (auto& buffer : buffers_) Destroy(*buffer);
}

void ShmBuffers::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // A buffer the compositor still reads keeps its memory there after the destroy.
  for (auto& buffer : buffers_) Destroy(*buffer);
  buffers_.clear();
}

std::optional<ShmBuffers::Target> ShmBuffers::Take(const PixelBox& reached) {
  if (failed_ || width_ <= 0 || height_ <= 0) return std::nullopt;
  auto free = std::find_if(buffers_.begin(), buffers_.end(), [](auto& b) { return !b->busy; });
  Buffer* buffer = free != buffers_.end() ? free->get() : nullptr;
  if (!buffer && buffers_.size() < kMostBuffers) buffer = Make();
  if (!buffer) return std::nullopt;
  buffer->busy = true;
  const PixelBox write = buffer->kept.Replace(reached, {0, 0, width_, height_});
  return Target{buffer->buffer, buffer->pixels, width_ * 4, write};
}

ShmBuffers::Buffer* ShmBuffers::Make() {
  const size_t stride = size_t(width_) * 4, size = stride * size_t(height_);
  // The protocol's sizes are 32-bit.
  if (size > size_t(INT32_MAX)) {
    failed_ = true;
    return nullptr;
  }
  const int fd = memfd_create("purunimo-picture", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(size)) != 0) {
    if (fd >= 0) close(fd);
    failed_ = true;
    return nullptr;
  }
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    failed_ = true;
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int32_t(size));
  close(fd);  // sent with the request; the mapping keeps the memory here
  auto buffer = std::make_unique<Buffer>();
  buffer->buffer =
      wl_shm_pool_create_buffer(pool, 0, width_, height_, int32_t(stride), WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  buffer->pixels = static_cast<uint8_t*>(pixels);
  buffer->size = size;
  static const wl_buffer_listener listener = {OnRelease};
  wl_buffer_add_listener(buffer->buffer, &listener, buffer.get());
  buffers_.push_back(std::move(buffer));
  return buffers_.back().get();
}

void ShmBuffers::Destroy(Buffer& buffer) {
  if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels) munmap(buffer.pixels, buffer.size);
  buffer = Buffer{};
}

void ShmBuffers::OnRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

}  // namespace purunimo
