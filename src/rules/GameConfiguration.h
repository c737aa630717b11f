#pragma once
// All balance numbers of a run, read from the game configuration document: score cap, continue
// threshold, time gauge, fever gauge and the level table. One process-wide instance; sections are
// handed out as copies. A document that is not valid JSON, lacks a required key or holds a value of
// the wrong type is refused as a whole (one log line) and the previous configuration stays.

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "rules/TUKType.h"

#include <map>
#include <string>
#include <vector>

struct TimeInfo {
    float maxPoint = 0.f;
    float firstPoint = 0.f;
    float continuePoint = 0.f;
    float increasePointPerHit = 0.f;
    float drawDelay = 0.f;
};

struct FeverInfo {
    float maxPoint = 0.f;
    std::map<TUKType, float> points;
    float gageDuration = 0.f;
    float duration = 0.f;
    float endDelay = 0.f;
};

struct LevelInfo {
    int level = -1;
    int beginRange = 0;
    float increasePointPerHit = 0.f;
    float increasePointPerFeverHit = 0.f;
    float decreasePointPerSec = 0.f;
    float feverGageRate = 1.f;
    float gageDuration = 0.f;
    int continuation = 0;
};

class GameConfiguration : public engine::Ref, public engine::Singleton<GameConfiguration> {
    friend class engine::Singleton<GameConfiguration>;

public:
    bool init() { return true; }
    // Replaces the whole configuration with the document's; false (and nothing changed) when the
    // document is refused.
    bool parse(const std::string& json);

    // The last row in file order; the default row when there are none.
    LevelInfo getMaxLevelInfo() const;
    // The row at position level - 1 for 1 <= level <= getMaxLevelInfo().level, else the default row.
    LevelInfo getLevelInfo(int level) const;

    virtual std::string getStoreUrl() const { return m_storeUrl; }
    virtual int getMaxScore() const { return m_maxScore; }
    virtual int getContinueCondition() const { return m_continueCondition; }
    virtual TimeInfo getTimeInfo() const { return m_timeInfo; }
    virtual void setTimeInfo(const TimeInfo& info) { m_timeInfo = info; }
    virtual FeverInfo getFeverInfo() const { return m_feverInfo; }
    // The same rows without a copy, for code that reads them on every tap.
    const FeverInfo& feverInfo() const { return m_feverInfo; }
    virtual void setFeverInfo(const FeverInfo& info) { m_feverInfo = info; }
    virtual std::vector<LevelInfo> getLevelInfos() const { return m_levelInfos; }
    const std::vector<LevelInfo>& levelInfos() const { return m_levelInfos; }
    virtual void setLevelInfos(const std::vector<LevelInfo>& infos) { m_levelInfos = infos; }

    GameConfiguration() = default;

private:
    std::string m_storeUrl;
    int m_maxScore = 0;
    int m_continueCondition = 0;
    int m_continuation = 0;
    TimeInfo m_timeInfo;
    FeverInfo m_feverInfo;
    std::vector<LevelInfo> m_levelInfos;
};
