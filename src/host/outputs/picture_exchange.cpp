// The triple buffer between the machine thread and the window.
#include "host/outputs/picture_exchange.h"

#include <algorithm>
#include <utility>

namespace host {

// Fills a picture from the display state and passes pictures between two threads by swapping slot
// numbers under a lock. The copy leaves number and publishedAt untouched.
void copyPicture(const platform::Vga& vga, VgaPicture& out) {
  out.mode = vga.mode();
  std::copy_n(vga.videoMemory.begin(), out.pixels.size(), out.pixels.begin());
  out.text = vga.text;
  out.dac = vga.dac;
}

void PictureExchange::publish() {
  const std::lock_guard<std::mutex> hold(lock_);
  std::swap(back_, ready_);
  fresh_ = true;
}

bool PictureExchange::takeNewest() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (!fresh_) return false;
  // The slot just shown becomes the ready one, which the next publish gives back to the machine's
  // side.
  std::swap(front_, ready_);
  fresh_ = false;
  return true;
}

bool PictureExchange::hasNewest() {
  const std::lock_guard<std::mutex> hold(lock_);
  return fresh_;
}

}  // namespace host
