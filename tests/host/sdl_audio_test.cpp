// The audio device's queue: restarts only after a stall, and a playback speed that follows a
// device clock drifting from the host clock without the queue ever running dry.
#include "host/window/sdl_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/vga.h"

namespace {

struct QueueCase {
  const char* what;
  int queued, incoming;
  host::QueuePlan plan;
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.what; }

class AudioQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(AudioQueue, KeepsTheDeviceQueueNearItsTarget) {
  const QueueCase& c = GetParam();
  const host::QueuePlan plan = host::planQueue(c.queued, c.incoming);
  EXPECT_EQ(plan.silenceFrames, c.plan.silenceFrames);
  EXPECT_EQ(plan.skipFrames, c.plan.skipFrames);
  EXPECT_EQ(plan.fadeIn, c.plan.fadeIn);
}

// A 30 ms target and 50 ms at most, at 48 kHz; one refresh brings 685 frames.
static_assert(host::kAudioTargetFrames == 1440 && host::kAudioMaxFrames == 2400);

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioQueue,
    ::testing::Values(QueueCase{"start: silence up to the target", 0, 685, {755, 0, true}},
                      QueueCase{"steady: all queued", 755, 685, {0, 0, false}},
                      QueueCase{"a little ahead: all queued", 1715, 685, {0, 0, false}},
                      QueueCase{"over the top: this refresh left out", 1800, 685, {0, 685, true}},
                      QueueCase{"a late batch: back to the target", 1000, 2000, {0, 1560, true}},
                      QueueCase{
                          "ran dry after a stall: the newest frames", 0, 6850, {0, 5410, true}}));

// A device that plays `speed` times as fast as the machine and takes its frames in chunks of
// kAudioDeviceFrames, fed one refresh of frames at a time.
struct DeviceModel {
  double speed;
  double deviceFrames = 0;
  int64_t chunksTaken = 0;
  int queued = 0;
  int starvedChunks = 0;
  int highest = 0;
  int64_t queuedSum = 0;
  int feeds = 0;

  void passRefresh(double frames) {
    deviceFrames += frames * speed;
    for (; chunksTaken < int64_t(deviceFrames / host::kAudioDeviceFrames); ++chunksTaken) {
      if (queued < host::kAudioDeviceFrames && chunksTaken > 0) ++starvedChunks;
      queued = std::max(0, queued - host::kAudioDeviceFrames);
    }
  }
  void feed(host::AudioPacer& pacer, const std::vector<int16_t>& frames) {
    queuedSum += queued;
    queued += int(pacer.pace(queued, frames.data(), int(frames.size() / 2)).size() / 2);
    highest = std::max(highest, queued);
    queuedSum += queued;
    ++feeds;
  }
};

std::vector<int16_t> refreshFrames(int64_t refresh) {
  const int64_t first = platform::SoundMixer::framesDueAt(platform::Vga::refreshStartUs(refresh));
  const int64_t end = platform::SoundMixer::framesDueAt(platform::Vga::refreshStartUs(refresh + 1));
  std::vector<int16_t> frames;
  for (int64_t f = first; f < end; ++f) {
    const auto s = int16_t((f % 200 < 100 ? f % 200 : 200 - f % 200) * 80 - 4000);  // a triangle
    frames.push_back(s);
    frames.push_back(s);
  }
  return frames;
}

// The pitch heard, in cents from the true one: the device plays `speed` times as fast, and the
// pacer takes pacer.speed() input frames for each frame it plays.
double pitchCents(const host::AudioPacer& pacer, double deviceSpeed) {
  return 1200 * std::log2(deviceSpeed * pacer.speed());
}

struct DriftCase {
  double speed;     // the device's clock against the host's
  double settledS;  // when the pitch has settled
};

void PrintTo(const DriftCase& c, std::ostream* os) { *os << "device at " << c.speed; }

class DeviceDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DeviceDrift, TwoMinutesPlayAtAHeldPitchWithoutARestartOrAnEmptyQueue) {
  host::AudioPacer pacer;
  DeviceModel device{GetParam().speed};
  constexpr int64_t kRefreshes = 70086LL * 120 / 1000;
  const int64_t settled = int64_t(GetParam().settledS * 70.086);
  double peakCents = 0, settledPeakCents = 0;
  for (int64_t r = 0; r < kRefreshes; ++r) {
    const auto frames = refreshFrames(r);
    device.feed(pacer, frames);
    device.passRefresh(frames.size() / 2.0);
    const double cents = std::fabs(pitchCents(pacer, device.speed));
    peakCents = std::max(peakCents, cents);
    if (r >= settled) settledPeakCents = std::max(settledPeakCents, cents);
  }
  EXPECT_EQ(pacer.restarts(), 1);  // the start
  EXPECT_EQ(device.starvedChunks, 0);
  EXPECT_LE(device.highest, host::kAudioMaxFrames);
  // Latency: the queue on average (before and after each feed) and half a device chunk.
  const double latencyMs =
      (device.queuedSum / (2.0 * device.feeds) + host::kAudioDeviceFrames / 2.0) / 48;
  RecordProperty("latencyMs", std::to_string(latencyMs));
  RecordProperty("peakCents", std::to_string(peakCents));
  RecordProperty("settledPeakCents", std::to_string(settledPeakCents));
  std::printf(
      "device at %.3f: pitch within %.4f cent once settled (%.4f at most before), "
      "latency %.1f ms\n",
      GetParam().speed, settledPeakCents, peakCents, latencyMs);
  EXPECT_GT(latencyMs, 20);
  EXPECT_LT(latencyMs, 40);
  EXPECT_LT(settledPeakCents, 0.1);
}

// An ideal device holds the pitch from the first frame; a drifting one once the queue has found
// its level.
INSTANTIATE_TEST_SUITE_P(Audio, DeviceDrift,
                         ::testing::Values(DriftCase{1.0, 0}, DriftCase{0.999, 60},
                                           DriftCase{1.001, 60}, DriftCase{0.99, 60},
                                           DriftCase{1.01, 60}));

// The queue jumps (a device that pulls a chunk late, or a batch that comes early) and finds
// its way back to the target within seconds, without a restart.
TEST(AudioPacer, TheQueueComesBackAfterAJump) {
  for (const int jump : {-480, 400}) {
    host::AudioPacer pacer;
    DeviceModel device{1.0};
    int64_t r = 0;
    const auto play = [&](int64_t until, int64_t& sum, int& n) {
      for (; r < until; ++r) {
        const auto frames = refreshFrames(r);
        device.feed(pacer, frames);
        device.passRefresh(frames.size() / 2.0);
        sum += device.queued, ++n;
      }
    };
    int64_t sum = 0;
    int n = 0;
    play(70 * 5, sum, n);
    sum = 0, n = 0;
    play(70 * 10, sum, n);  // 5 s on average before the jump
    const double before = double(sum) / n;
    device.queued += jump;
    play(70 * 50, sum, n);  // 40 s to come back
    sum = 0, n = 0;
    play(70 * 60, sum, n);  // then 10 s on average
    EXPECT_NEAR(double(sum) / n, before, 20) << "jump " << jump;
    EXPECT_EQ(pacer.restarts(), 1) << "jump " << jump;
    EXPECT_LT(std::fabs(pitchCents(pacer, 1.0)), 0.1) << "jump " << jump;
  }
}

TEST(AudioPacer, AHostStallRestartsTheQueueOnceWithTheNewestFrames) {
  host::AudioPacer pacer;
  DeviceModel device{1.0};
  int64_t r = 0;
  for (; r < 700; ++r) {
    const auto frames = refreshFrames(r);
    device.feed(pacer, frames);
    device.passRefresh(frames.size() / 2.0);
  }
  // 200 ms without a feed, then everything the machine rendered meanwhile in one batch.
  std::vector<int16_t> late;
  for (int i = 0; i < 14; ++i, ++r) {
    const auto frames = refreshFrames(r);
    device.passRefresh(frames.size() / 2.0);
    late.insert(late.end(), frames.begin(), frames.end());
  }
  device.feed(pacer, late);
  EXPECT_EQ(pacer.restarts(), 2);
  EXPECT_EQ(device.queued, host::kAudioTargetFrames);
  for (; r < 1400; ++r) {
    const auto frames = refreshFrames(r);
    device.feed(pacer, frames);
    device.passRefresh(frames.size() / 2.0);
  }
  EXPECT_EQ(pacer.restarts(), 2);
}

// On target the speed is 1: as many frames come out as go in, the same sound, held back by the
// conversion's delay (a band-limited conversion is not the identity, so no longer bit-exact).
TEST(AudioPacer, OnTargetTheFramesPassAtTheirOwnSpeed) {
  host::AudioPacer pacer;
  const auto first = refreshFrames(0);
  pacer.pace(0, first.data(), int(first.size() / 2));
  const auto next = refreshFrames(1);
  const int count = int(next.size() / 2);
  const std::vector<int16_t> out = pacer.pace(host::kAudioTargetFrames - count, next.data(), count);
  ASSERT_EQ(out.size(), next.size());
  const int delay = pacer.delayFrames();
  ASSERT_GT(delay, 0);
  ASSERT_LT(delay, count / 4);
  int worst = 0;
  for (int f = delay; f < count; ++f)
    worst = std::max(worst, std::abs(out[2 * f] - next[2 * (f - delay)]));
  RecordProperty("worstDifference", std::to_string(worst));
  EXPECT_LE(worst, 40);  // of a 4,000 triangle: its corners, a little rounder
}

}  // namespace

namespace {

// The volume: full passes the frames as they are; a lower one or the mute slides there within
// kAudioGainSlideFrames, in steps too small to click.
TEST(AudioVolume, SlidesToEachSettingWithoutAStep) {
  EXPECT_DOUBLE_EQ(host::gainOfVolume(100), 1.0);
  EXPECT_DOUBLE_EQ(host::gainOfVolume(50), 0.25);
  EXPECT_DOUBLE_EQ(host::gainOfVolume(0), 0.0);
  const std::vector<int16_t> loud(2 * 1000, 20000);
  host::GainSlide slide;
  std::vector<int16_t> frames = loud;
  slide.apply(frames);
  EXPECT_EQ(frames, loud);
  for (const double target : {0.25, 0.0, 1.0}) {
    slide.setTarget(target);
    frames = loud;
    slide.apply(frames);
    int biggestStep = 0;
    for (size_t i = 2; i < frames.size(); i += 2) {
      biggestStep = std::max(biggestStep, std::abs(frames[i] - frames[i - 2]));
      EXPECT_EQ(frames[i], frames[i + 1]);
    }
    EXPECT_LE(biggestStep, 20000 / host::kAudioGainSlideFrames + 1) << target;
    const size_t settled = 2 * host::kAudioGainSlideFrames;
    EXPECT_EQ(frames[settled], std::lrint(20000 * target)) << target;
    EXPECT_EQ(frames.back(), std::lrint(20000 * target)) << target;
  }
}

}  // namespace
