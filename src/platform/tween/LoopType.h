// LoopType — how a tween's loops follow one another: each from the start
// again, back and forth, or each going on from where the last ended.
#pragma once

namespace tween {

enum class LoopType { Restart, Yoyo, Incremental };

}  // namespace tween
