// The verbs of blimztool; main.cpp maps each name to one of these.
#pragma once
#include <string>
#include <vector>

namespace blimztool {

using Arguments = std::vector<std::string>;

int runMkdemo(const Arguments& args);   // mkdemo DIR
int runCheck(const Arguments& args);    // check DIR
int runTopng(const Arguments& args);    // topng PICTURE PALETTE OUT.png
int runRender(const Arguments& args);   // render GAMEDIR SONG OUT.wav [SECONDS] [--opl NAME]
int runSong(const Arguments& args);     // song GAMEDIR SONG
int runIcon(const Arguments& args);     // icon SIZE OUT.png
int runFrompng(const Arguments& args);  // frompng IN.png OUT [OUT-PALETTE]

}  // namespace blimztool
