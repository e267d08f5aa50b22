// The four songs of the demo set, one per music-playing screen. A row lasts two timer
// ticks (about 110 ms), so 16 rows make a 4/4 bar at about 136 beats a minute.
#include <functional>

#include "blimztool/mkdemo.h"
#include "blimztool/song_composer.h"

namespace blimztool {

namespace {

using Chords = std::vector<std::string_view>;
// Four chords at this length fill 4 x 16 = 64 rows, the same 64 rows that the hits calls cover. A
// fifth chord or a longer bar would put the chords and the drums out of step.
constexpr int kBar = 16;

// Drum voices sit on melodic channels; these are the pitches that sound right for them.
const int kKickNote = midiNote("E1");
const int kSnareNote = midiNote("E3");
const int kHatNote = midiNote("C7");
const int kTomNote = midiNote("A2");

// Runs the score on a fresh writer, so nothing written for one pattern carries over into the next
// one's data. Within a score the calls run in order on that one writer, so a later call can work
// on a channel an earlier one has already used.
Pattern written(const std::function<void(PatternWriter&)>& score) {
  PatternWriter writer;
  score(writer);
  return writer.pattern();
}

// Main menu: a bright pop tune in F major over I-vi-IV-V, then a chorus.
Bytes pinapple() {
  const Chords verse{"F", "Dm", "Bb", "C"}, chorus{"Bb", "C", "Am", "Dm"},
      turn{"Gm7", "C7", "F", "F"};
  // The values count up from 0 and serve as channel numbers, so reordering the list moves the
  // voices. Each song has its own list: kPadA is channel 2 here but channel 1 in heartbeat().
  enum { kLeadCh, kArpCh, kPadA, kPadB, kBassCh, kKickCh, kSnareCh, kHatCh };
  // Lays down the accompaniment and leaves kLeadCh free for the melody. Without drums it leaves
  // early after one kick to every 16 rows, so the snare is never written. That return hands on the
  // result of hits, which therefore has to be void like the other way out.
  auto band = [&](PatternWriter& w, const Chords& chords, bool drums, std::string_view bassFigure) {
    w.arpeggio(kArpCh, 0, kBar, kPluck, chords, {0, 1, 2, 3, 4, 3, 2, 1}, 2, 0);
    w.pad({kPadA, kPadB}, 0, kBar, kStrings, chords, midiNote("G3"), midiNote("Bb4"));
    w.bass(kBassCh, 0, kBar, kBass, chords, bassFigure, -1);
    w.hits(kHatCh, 0, 64, kHiHat, kHatNote, "x.x.x.x.x.x.x.x.");
    if (!drums) return w.hits(kKickCh, 0, 64, kKick, kKickNote, "x...............");
    w.hits(kKickCh, 0, 64, kKick, kKickNote, "x.......x.x.....");
    w.hits(kSnareCh, 0, 64, kSnare, kSnareNote, "....x.......x...");
  };
  // One character to a row, 16 in all to match kBar: notes start on rows 0, 3, 6, 8, 11, 13 and 15
  // of the bar.
  const char* pop = "R..R..R.R..R.5.8";
  std::vector<Pattern> p;
  p.push_back(written([&](PatternWriter& w) { band(w, verse, false, "R..............."); }));
  p.push_back(written([&](PatternWriter& w) {
    band(w, verse, true, pop);
    // The numbers after the colons are lengths in rows and add up to 64. The first bar is
    // 4+2+2+2+2+4 = 16; changing one length shifts every later note against the chords.
    w.melody(kLeadCh, 0, kLead,
             "A4:4 C5:2 A4:2 G4:2 F4:2 G4:4  A4:4 D5:4 C5:2 A4:2 F4:4 "
             "D5:4 F5:2 D5:2 C5:2 Bb4:2 A4:2 G4:2  G4:6 A4:2 Bb4:2 C5:4 .:2");
  }));
  p.push_back(written([&](PatternWriter& w) {
    band(w, chorus, true, pop);
    w.melody(kLeadCh, 0, kLead,
             "F5:4 D5:2 F5:2 G5:4 F5:4  E5:4 C5:2 E5:2 G5:6 .:2 "
             "E5:4 C5:2 A4:2 C5:4 E5:4  D5:8 F5:4 A5:4");
  }));
  p.push_back(written([&](PatternWriter& w) {
    band(w, turn, true, pop);
    w.melody(kLeadCh, 0, kLead,
             "G5:4 F5:2 D5:2 Bb4:4 D5:4  C5:4 E5:2 G5:2 Bb5:4 G5:4 "
             "A5:8 G5:2 F5:2 E5:2 C5:2  F5:12 .:4");
    // A fill over the last bar, rows 48 to 63, on the channel band has just used. It repeats
    // band's hits on rows 52 and 60 and adds 56, 58, 61, 62 and 63.
    w.hits(kSnareCh, 48, 16, kSnare, kSnareNote, "....x...x.x.xxxx");
  }));
  p.push_back(written([&](PatternWriter& w) {
    w.arpeggio(kArpCh, 0, kBar, kPluck, verse, {0, 1, 2, 3, 4, 3, 2, 1}, 2, 0);
    w.bass(kBassCh, 0, kBar, kBass, verse, "R...R...R...R...", -1);
    w.hits(kKickCh, 0, 64, kKick, kKickNote, "x...x...x...x...");
    w.hits(kHatCh, 0, 64, kHiHat, kHatNote, "..x...x...x...x.");
    // This pattern writes no notes to the pad and lead channels, so the key-offs on row 0 end
    // whatever the pattern before left sounding there.
    w.keyOff(kPadA, 0);
    w.keyOff(kPadB, 0);
    w.keyOff(kLeadCh, 0);
  }));
  // The play order holds indexes into p, so inserting a pattern renumbers those behind it. The
  // bare opening 0 comes once, 1-2-3 twice, and the thinned-out 4 last.
  return songFileBytes(p, {0, 1, 2, 3, 1, 2, 3, 4});
}

// Intro: a slow A minor ballad, one row an eighth note, building up over four patterns.
Bytes intro() {
  // Half of kBar, so eight chords fill the 8 x 8 = 64 rows, and the bass figures below have 8
  // characters instead of 16.
  const int bar = 8;
  const Chords first{"Am", "F", "C", "G", "Am", "F", "G", "E"},
      second{"F", "G", "Em", "Am", "Dm", "Em", "F", "E"};
  enum { kLeadCh, kArpCh, kPadA, kPadB, kBassCh, kKickCh, kSnareCh };
  auto bed = [&](PatternWriter& w, const Chords& chords) {
    w.arpeggio(kArpCh, 0, bar, kHarp, chords, {0, 1, 2, 3, 4, 3, 2, 1}, 1, 0);
    w.pad({kPadA, kPadB}, 0, bar, kStrings, chords, midiNote("E3"), midiNote("A4"));
  };
  auto drums = [&](PatternWriter& w) {
    w.hits(kKickCh, 0, 64, kKick, kKickNote, "x.....x.");
    w.hits(kSnareCh, 0, 64, kSnare, kSnareNote, "....x...");
    // The tom borrows the snare's channel for the last four rows. The snare figure also strikes
    // row 60 (60 mod 8 is 4), so this call has to follow it for the tom to have the last word
    // there.
    w.hits(kSnareCh, 60, 4, kTom, kTomNote, "xxxx");
  };
  std::vector<Pattern> p;
  p.push_back(written([&](PatternWriter& w) { bed(w, first); }));
  p.push_back(written([&](PatternWriter& w) {
    bed(w, first);
    w.bass(kBassCh, 0, bar, kBass, first, "R...5...", -1);
    w.melody(kLeadCh, 0, kBell,
             "E5:4 A5:2 B5:2  C6:6 A5:2  G5:4 E5:2 G5:2  D5:6 B4:2 "
             "C5:2 E5:2 A5:4  A5:2 G5:2 F5:4  D5:2 E5:2 F5:2 D5:2  B4:2 E5:4 .:2");
  }));
  p.push_back(written([&](PatternWriter& w) {
    bed(w, first);
    drums(w);
    w.bass(kBassCh, 0, bar, kBass, first, "R..R5.8.", -1);
    w.melody(kLeadCh, 0, kFlute,
             "A4:6 B4:2  C5:4 A4:4  G4:4 E4:2 G4:2  B4:6 D5:2 "
             "C5:4 B4:2 A4:2  F5:6 E5:2  D5:4 B4:2 G4:2  G#4:6 B4:2");
  }));
  p.push_back(written([&](PatternWriter& w) {
    bed(w, second);
    drums(w);
    w.bass(kBassCh, 0, bar, kBass, second, "R..R5.8.", -1);
    w.melody(kLeadCh, 0, kFlute,
             "A4:2 C5:2 F5:4  D5:4 B4:2 G4:2  E5:6 G5:2  A5:6 E5:2 "
             "F5:4 D5:2 A4:2  G5:4 E5:2 B4:2  C5:2 F5:2 A5:4  G#5:4 B5:2 .:2");
  }));
  return songFileBytes(p, {0, 1, 2, 3});
}

// Name entry: a heartbeat in D minor, two beats of the heart to a chord.
Bytes heartbeat() {
  const Chords first{"Dm", "Bb", "Gm", "A"}, second{"F", "C", "Bb", "A"};
  enum { kLeadCh, kPadA, kPadB, kBassCh, kKickCh, kHatCh };
  auto pulse = [&](PatternWriter& w, const Chords& chords) {
    w.pad({kPadA, kPadB}, 0, kBar, kChoir, chords, midiNote("F3"), midiNote("A4"));
    // The figure is 8 rows long and runs twice in a 16-row chord, giving kicks on rows 0, 2, 8 and
    // 10. The bass figure in the later patterns starts its notes on those same rows.
    w.hits(kKickCh, 0, 64, kKick, kKickNote, "x.x.....");
    w.hits(kHatCh, 0, 64, kHiHat, kHatNote, "....x...");
  };
  std::vector<Pattern> p;
  p.push_back(written([&](PatternWriter& w) { pulse(w, first); }));
  p.push_back(written([&](PatternWriter& w) {
    pulse(w, first);
    w.bass(kBassCh, 0, kBar, kSynthBass, first, "R.R.....5.5.....", -1);
    w.melody(kLeadCh, 0, kMarimba,
             "D5:2 F5:2 A5:4 .:2 A5:2 G5:2 F5:2  D5:4 .:2 F5:2 D5:2 C5:2 Bb4:4 "
             "G4:2 Bb4:2 D5:4 .:2 G5:2 F5:2 D5:2  E5:4 C#5:4 A4:4 .:4");
  }));
  p.push_back(written([&](PatternWriter& w) {
    pulse(w, second);
    w.bass(kBassCh, 0, kBar, kSynthBass, second, "R.R.....5.5.....", -1);
    w.melody(kLeadCh, 0, kMarimba,
             "A5:4 G5:2 F5:2 C5:4 F5:4  E5:4 G5:4 C6:4 .:4 "
             "D6:4 C6:2 Bb5:2 F5:4 D5:4  C#5:4 E5:4 A5:8");
  }));
  return songFileBytes(p, {0, 1, 2, 1, 2});
}

// Game options: a funky groove in E dorian with clavinet stabs and a brass riff.
Bytes optionsGroove() {
  const Chords groove{"Em7", "A7", "Em7", "A7"}, bridge{"Gmaj7", "F#m7", "Em7", "A7"};
  enum { kLeadCh, kClavA, kClavB, kPadCh, kBassCh, kKickCh, kSnareCh, kHatCh };
  // The groove in two strengths: bass, kick, hat and pad are always written, clavinet and snare
  // only when full is set. A caller that passes false has to silence the clavinet channels itself,
  // as the last pattern does.
  auto rhythm = [&](PatternWriter& w, const Chords& chords, bool full) {
    w.bass(kBassCh, 0, kBar, kSynthBass, chords, "R..R..8.R.-R5.7.", -1);
    w.hits(kKickCh, 0, 64, kKick, kKickNote, "x.....x...x.....");
    w.hits(kHatCh, 0, 64, kHiHat, kHatNote, "x.xxx.xxx.xxx.xx");
    w.pad({kPadCh}, 0, kBar, kSoftPad, chords, midiNote("D4"), midiNote("D5"));
    if (!full) return;
    // Chords fall on rows 2, 6, 10 and 13, between the kicks on 0, 6 and 10 and the snare on 4, 12
    // and 15 except where 6 and 10 coincide.
    w.stabs({kClavA, kClavB}, 0, kBar, kClav, chords, midiNote("G4"), midiNote("E5"),
            "..x-..x-..x-.x-.");
    w.hits(kSnareCh, 0, 64, kSnare, kSnareNote, "....x.......x..x");
  };
  std::vector<Pattern> p;
  p.push_back(written([&](PatternWriter& w) { rhythm(w, groove, true); }));
  p.push_back(written([&](PatternWriter& w) {
    rhythm(w, groove, true);
    w.melody(kLeadCh, 0, kBrass,
             "E5:2 .:2 G5:2 A5:2 .:2 B5:4 A5:2  G5:2 E5:2 .:4 C#5:2 D5:2 E5:4 "
             "E5:2 .:2 G5:2 A5:2 .:2 B5:2 D6:2 B5:2  A5:4 G5:2 E5:2 .:8");
  }));
  p.push_back(written([&](PatternWriter& w) {
    rhythm(w, bridge, true);
    w.melody(kLeadCh, 0, kBrass,
             "F#5:6 D5:2 B4:4 D5:4  E5:6 C#5:2 A4:4 C#5:4 "
             "D5:4 E5:2 G5:2 B5:4 A5:4  G5:4 E5:4 C#5:4 .:4");
  }));
  p.push_back(written([&](PatternWriter& w) {
    rhythm(w, groove, false);
    w.keyOff(kClavA, 0);
    w.keyOff(kClavB, 0);
  }));
  // Pattern 0, which has no lead, comes back between the first two melodies as a breather; the
  // reduced pattern 3 is used once, at the end.
  return songFileBytes(p, {0, 1, 0, 2, 1, 2, 3});
}

}  // namespace

void writeSongs(const std::filesystem::path& dir) {
  writeGameFile(dir, "sound\\intro.ztk", intro());
  writeGameFile(dir, "sound\\pinapple.ztk", pinapple());
  writeGameFile(dir, "sound\\hbeat.ztk", heartbeat());
  writeGameFile(dir, "sound\\opt-x.ztk", optionsGroove());
}

}  // namespace blimztool
