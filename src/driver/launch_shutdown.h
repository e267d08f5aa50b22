// The two orderly endings: starting the game, and shutting down.
#pragma once

[[noreturn]] void launchGame();
[[noreturn]] void shutdown();
[[noreturn]] void farewell();
