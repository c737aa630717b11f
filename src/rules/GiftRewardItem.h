#pragma once
// The gift carried into a run (filled by the gift manager): its kind and the size of the reward.
// For the boost gift, `amount` is the score the boost grants at the start of the run.

enum class GiftType : int {
    NONE = -1,
    BOOST = 0,
};

struct GiftRewardItem {
    GiftType type = GiftType::NONE;
    int amount = 0;
};
