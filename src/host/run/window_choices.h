// The window's choices that the host options name: how pixels are scaled and what draws them.
#pragma once

namespace host {

// sharp: even pixels filling the window, one blended edge each; integer: whole factors only,
// centred; nearest: plain nearest-pixel (the scaler tells the whole story).
enum class Scaling { Sharp, Integer, Nearest };

// The GPU path (an SDL renderer), the software path (our own scaler), or the one that suits.
enum class Renderer { Auto, Gpu, Software };

}  // namespace host
