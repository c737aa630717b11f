#pragma once
// The local games service's board: over a dimmed screen, a titled panel listing rows of a name
// and a number (each leaderboard's best score, or each achievement's progress), or a line saying
// there is nothing yet. A tap anywhere or the back key closes it (onClosed runs once).
//
// Shown through the Director's overlay; the games service removes it.

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class LeaderboardOverlay : public engine::Node {
public:
    using Rows = std::vector<std::pair<std::string, std::string>>;
    static constexpr std::size_t kMaxRows = 10;

    static engine::RefPtr<LeaderboardOverlay> create(const std::string& title, const Rows& rows,
                                                     std::function<void()> onClosed);
    bool init(const std::string& title, const Rows& rows, std::function<void()> onClosed);

    void close();
    const Rows& getRows() const { return m_rows; }

private:
    Rows m_rows;
    std::function<void()> m_onClosed;
    bool m_closed = false;
};

} // namespace host
