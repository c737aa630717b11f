#pragma once
// One line of the local ranking as the game over, new record and ranking popups show it:
// "place. name - score", or the words "NEW RECORD" in place of name and score. A row is normal
// (white) or highlighted (gold), the whole row or only its name blinking. Colour and opacity
// cascade from the row to its labels. The labels are children of the row.

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Node.h"
#include "player/RankingRecord.h"

#include <string>

class RecordRowView : public engine::Node {
public:
    static const engine::Size SIZE;
    static constexpr const char* kFont = "fonts/Commodore.ttf";
    static constexpr float kFontSize = 42.f;
    static const engine::Color3B kNormalColor;
    static const engine::Color3B kHighlightColor;
    // The blink: a first fade out, then fade in, hold, fade out, forever.
    static constexpr float kFirstFadeOutDuration = 0.5f;
    static constexpr float kBlinkFadeInDuration = 0.7f;
    static constexpr float kBlinkHoldDuration = 0.3f;
    static constexpr float kBlinkFadeOutDuration = 0.2f;

    // Nothing when building fails.
    static engine::RefPtr<RecordRowView> create(const RankingRecord& record);
    bool init(const RankingRecord& record);

    virtual void setRecord(const RankingRecord& record);
    virtual void setRanking(int ranking);
    virtual void setRecordName(const std::string& name);
    virtual void setScore(int score);
    virtual RankingRecord getRecord() const { return {m_ranking, m_score, m_name}; }
    // True: "NEW RECORD" in place of name, dash and score.
    virtual void setNewRecord(bool newRecord);
    virtual bool isNewRecord() const;

    virtual void changeNameToNormal();
    virtual void changeToNormal();
    virtual void changeToHighlight();
    virtual void changeNameToHighlight();

    engine::Label* getRankingLabel() const { return m_rankingLabel.get(); }
    engine::Label* getNameLabel() const { return m_nameLabel.get(); }
    engine::Label* getScoreLabel() const { return m_scoreLabel.get(); }
    engine::Label* getDashLabel() const { return m_dashLabel.get(); }
    engine::Label* getNewRecordLabel() const { return m_newRecordLabel.get(); }

private:
    engine::RefPtr<engine::Label> addLabel(const std::string& text, engine::TextHAlignment align,
                                           const engine::Vec2& anchor, float x);
    static void runBlink(engine::Node* node);

    int m_ranking = -1;
    int m_score = 0;
    std::string m_name;
    engine::RefPtr<engine::Label> m_rankingLabel;
    engine::RefPtr<engine::Label> m_nameLabel;
    engine::RefPtr<engine::Label> m_scoreLabel;
    engine::RefPtr<engine::Label> m_dashLabel;
    engine::RefPtr<engine::Label> m_newRecordLabel;
};
