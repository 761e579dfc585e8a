// Mp4File — a small movie file for video tests: a sound track, then a
// video track of a given number of frames (in two time-to-sample runs).
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

std::string mp4WithFrames(std::uint32_t frames);

}  // namespace testing_support
