// The GPU presentation path, and the choice between it and the software path.
#include "host/window/gpu_presenter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "host/window/surface_presenter.h"

namespace host {

double shownRatioOf(const FrameImage& image, bool aspect) {
  if (aspect) return 4.0 / 3.0;
  // Text mode's nine-dot cells take the line time that eight dots of the graphics modes do:
  // 720x400 text fills the screen that 640x400 (320x200 doubled) does.
  const int width = image.width == kTextPictureWidth ? image.width * 8 / 9 : image.width;
  return double(width) / image.height;
}

GpuPresenter::GpuPresenter(SDL_Renderer* renderer, const PresenterSettings& settings)
    : renderer_(renderer), settings_(settings) {}

GpuPresenter::~GpuPresenter() {
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

void GpuPresenter::upload(const FrameImage& image, const std::vector<uint8_t>& changedRows) {
  const bool fresh = !texture_ || textureWidth_ != image.width || textureHeight_ != image.height;
  if (fresh) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 image.width, image.height);
    textureWidth_ = image.width, textureHeight_ = image.height;
    if (!texture_) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  // Each run of changed rows goes up as one rectangle.
  for (int y = 0; y < image.height;) {
    if (!fresh && !changedRows[y]) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < image.height && (fresh || changedRows[end])) ++end;
    const SDL_Rect rows{0, y, image.width, end - y};
    SDL_UpdateTexture(texture_, &rows, image.row(y), image.width * 4);
    y = end;
  }
}

// Sharp scaling on the GPU: whole factors by nearest into a texture, then the blend to the
// target's size. An axis whose target is a whole multiple of the picture gets its whole size in
// the first pass and is left alone by the second; when both are, the first pass is the last.
void GpuPresenter::drawSharp(const Layout& layout, const SDL_Rect& target) {
  const bool wholeX = target.w % textureWidth_ == 0, wholeY = target.h % textureHeight_ == 0;
  if (wholeX && wholeY) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    return;
  }
  const int w = wholeX ? target.w : textureWidth_ * layout.factorX;
  const int h = wholeY ? target.h : textureHeight_ * layout.factorY;
  if (targetsWork_ && (!prescaled_ || prescaledWidth_ != w || prescaledHeight_ != h)) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    prescaledWidth_ = w, prescaledHeight_ = h;
    targetsWork_ = prescaled_ != nullptr;
    if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  }
  if (!targetsWork_ || SDL_SetRenderTarget(renderer_, prescaled_) != 0) {
    // No render targets: nearest is the closest we can do.
    targetsWork_ = false;
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    return;
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, prescaled_, nullptr, &target);
}

void GpuPresenter::present(const FrameImage& image, const std::vector<uint8_t>& changedRows, bool) {
  upload(image, changedRows);
  if (!texture_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Layout layout = layoutPicture(
      image.width, image.height, shownRatioOf(image, settings_.aspect), w, h, settings_.scaling);
  const SDL_Rect target{layout.target.x, layout.target.y, layout.target.w, layout.target.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (layout.filter == Scaling::Sharp) {
    drawSharp(layout, target);
  } else {
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

namespace {

enum class GlKind { Unknown, Software, Hardware };

// The GL renderer's name, as the current GL context reports it.
GlKind currentGlKind() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return GlKind::Unknown;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (std::strstr(name, software)) return GlKind::Software;
  return GlKind::Hardware;
}

// Whether GL on this display rasterises on the CPU, asked in a child process: a software GL
// driver, once loaded, would stay in our memory for the whole run even when we do not use it.
GlKind probeGl() {
  int fds[2];
  if (::pipe(fds) != 0) return GlKind::Unknown;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]), ::close(fds[1]);
    return GlKind::Unknown;
  }
  if (child == 0) {
    ::close(fds[0]);
    char kind = static_cast<char>(GlKind::Unknown);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext gl = SDL_GL_CreateContext(w))
          kind = static_cast<char>(currentGlKind()), SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(w);
      }
    }
    [[maybe_unused]] const ssize_t n = ::write(fds[1], &kind, 1);
    ::_exit(0);
  }
  ::close(fds[1]);
  char kind = static_cast<char>(GlKind::Unknown);
  if (::read(fds[0], &kind, 1) != 1) kind = static_cast<char>(GlKind::Unknown);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<GlKind>(kind);
}

bool emulatedOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_ACCELERATED)) return true;
  return std::strncmp(info.name, "opengl", 6) == 0 && currentGlKind() == GlKind::Software;
}

}  // namespace

bool softwareGlOnThisDisplay() { return probeGl() == GlKind::Software; }

std::unique_ptr<Presenter> makePresenter(SDL_Window* window, Renderer renderer,
                                         const PresenterSettings& settings, std::string& why) {
  if (renderer != Renderer::Software) {
    Uint32 flags = renderer == Renderer::Auto ? SDL_RENDERER_ACCELERATED : 0;
    if (settings.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, flags);
    if (sdlRenderer && (renderer == Renderer::Gpu || !emulatedOnCpu(sdlRenderer)))
      return std::make_unique<GpuPresenter>(sdlRenderer, settings);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (renderer == Renderer::Gpu) {
      why = std::string("cannot draw in the window: ") + SDL_GetError();
      return nullptr;
    }
  }
  if (!SDL_GetWindowSurface(window)) {
    why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SurfacePresenter>(window, settings);
}

}  // namespace host
