// The floor the window's GPU path is measured against: a bare SDL2 program that streams a
// 320x200 picture with one changed row band into a texture 70 times a second and draws it to
// the window with one copy, as little as any SDL2 GL presentation can do.
//   bare_gl_window WIDTH HEIGHT SECONDS
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 640;
  const int height = argc > 2 ? std::atoi(argv[2]) : 400;
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 30;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                      SDL_TEXTUREACCESS_STREAMING, 320, 200)
                                  : nullptr;
  if (!texture) return 2;
  std::vector<uint32_t> picture(320 * 200, 0x204080);
  const Uint64 start = SDL_GetTicks64();
  const Uint64 periodUs = 14268;
  for (uint64_t frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) return 0;
    const Uint64 nowMs = SDL_GetTicks64() - start;
    if (nowMs >= Uint64(seconds) * 1000) break;
    // A scrolling band of 8 rows, as the menu's strip changes.
    const int band = int(frame % 25) * 8;
    for (int i = band * 320; i < (band + 8) * 320; ++i) picture[i] ^= 0x00FFFF;
    const SDL_Rect rows{0, band, 320, 8};
    SDL_UpdateTexture(texture, &rows, &picture[band * 320], 320 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const Uint64 dueMs = (frame + 1) * periodUs / 1000;
    const Uint64 after = SDL_GetTicks64() - start;
    if (dueMs > after) SDL_Delay(Uint32(dueMs - after));
  }
  SDL_Quit();
  return 0;
}
