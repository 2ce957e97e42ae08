#pragma once
// How far the pointer may drift before a running saver counts it as input, in
// every shell.

// Pixels along either axis from where the pointer was when the saver started.
constexpr int kMouseMoveTolerance = 4;

inline bool movedBeyondTolerance(int startX, int startY, int x, int y) {
    const int dx = x > startX ? x - startX : startX - x;
    const int dy = y > startY ? y - startY : startY - y;
    return dx > kMouseMoveTolerance || dy > kMouseMoveTolerance;
}
