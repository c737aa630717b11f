#pragma once
// The mode of a run: the normal column of signs, or fever mode.

enum GameMode : int {
    NORMAL = 0,
    FEVER = 1,
};
