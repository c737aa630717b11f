/*
 * Lays out one ranking line from labels at fixed x positions and keeps the values beside them.
 * init makes the labels before it sets the record, because the setters write straight into them.
 * Each highlight first goes through its matching return to normal, which stops the old blink and
 * restores full opacity, so repeated calls do not stack blinks. Colour is set on the row itself,
 * even when only the name blinks.
 */
#include "popups/RecordRowView.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"

const engine::Size RecordRowView::SIZE{376.f, 34.f};
const engine::Color3B RecordRowView::kNormalColor{255, 255, 255};
const engine::Color3B RecordRowView::kHighlightColor{255, 217, 0};

namespace {
// The right edge of the place number: "10" grows to the left from here and keeps clear of the dot.
constexpr float kRankingX = 32.f;
constexpr float kDotX = 44.f;
constexpr float kNameX = 60.f;
// Puts the dash at 188 + 19 = 207; the score is centred at 376 - 67 = 309.
constexpr float kDashOffsetX = 19.f; // right of the row's middle
constexpr float kScoreInsetX = 67.f; // left of the row's right edge
} // namespace

engine::RefPtr<RecordRowView> RecordRowView::create(const RankingRecord& record) {
    return engine::createObject<RecordRowView>(record);
}

bool RecordRowView::init(const RankingRecord& record) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(SIZE);
    setAnchorPoint({0.5f, 0.5f});
    // Without the two cascades, blinking or colouring the row would not reach its labels.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    using engine::TextHAlignment;
    m_rankingLabel = addLabel("", TextHAlignment::Right, {1.f, 0.5f}, kRankingX);
    addLabel(".", TextHAlignment::Center, {0.5f, 0.5f}, kDotX);
    m_nameLabel = addLabel("", TextHAlignment::Left, {0.f, 0.5f}, kNameX);
    m_dashLabel = addLabel("-", TextHAlignment::Center, {0.5f, 0.5f}, SIZE.width / 2 + kDashOffsetX);
    m_scoreLabel = addLabel("", TextHAlignment::Center, {0.5f, 0.5f}, SIZE.width - kScoreInsetX);
    // Shares the name's left edge, as the two are shown in turn.
    m_newRecordLabel = addLabel("NEW RECORD", TextHAlignment::Left, {0.f, 0.5f}, kNameX);
    m_newRecordLabel->setVisible(false);
    setRecord(record);
    return true;
}

engine::RefPtr<engine::Label> RecordRowView::addLabel(const std::string& text, engine::TextHAlignment align,
                                                      const engine::Vec2& anchor, float x) {
    engine::RefPtr<engine::Label> label =
        engine::Label::create(text, kFont, kFontSize, {}, align, engine::TextVAlignment::Center);
    label->setAnchorPoint(anchor);
    label->setPosition({x, SIZE.height / 2});
    addChild(label);
    return label;
}

void RecordRowView::setRecord(const RankingRecord& record) {
    setRanking(record.ranking);
    setRecordName(record.name);
    setScore(record.score);
}

void RecordRowView::setRanking(int ranking) {
    // Kept as a number so that getRecord need not read the label back.
    m_ranking = ranking;
    m_rankingLabel->setString(std::to_string(ranking));
}

void RecordRowView::setRecordName(const std::string& name) {
    m_name = name;
    m_nameLabel->setString(name);
}

void RecordRowView::setScore(int score) {
    m_score = score;
    m_scoreLabel->setString(std::to_string(score));
}

// Place and dot stay visible. The hidden labels keep their text, so passing false brings the old
// record back.
void RecordRowView::setNewRecord(bool newRecord) {
    m_nameLabel->setVisible(!newRecord);
    m_scoreLabel->setVisible(!newRecord);
    m_dashLabel->setVisible(!newRecord);
    m_newRecordLabel->setVisible(newRecord);
}

bool RecordRowView::isNewRecord() const {
    // The label's visibility is the only store of this state.
    return m_newRecordLabel->isVisible();
}

// Leaves the row's own actions and opacity alone; a blink of the whole row ends only through
// changeToNormal.
void RecordRowView::changeNameToNormal() {
    setColor(kNormalColor);
    m_nameLabel->stopAllActions();
    m_nameLabel->setOpacity(255);
}

void RecordRowView::changeToNormal() {
    changeNameToNormal();
    setColor(kNormalColor);
    // Stops every action on the row, not just the blink.
    stopAllActions();
    setOpacity(255);
}

void RecordRowView::changeToHighlight() {
    changeToNormal();
    setColor(kHighlightColor);
    runBlink(this);
}

void RecordRowView::changeNameToHighlight() {
    changeNameToNormal();
    setColor(kHighlightColor);
    runBlink(m_nameLabel.get());
}

// Fades out in 0.5 s, then repeats a cycle of 0.7 + 0.3 + 0.2 = 1.2 s. The first fade is needed
// because the cycle begins with a fade in. Both stages run on `node`, so its stopAllActions ends
// the blink at either one.
void RecordRowView::runBlink(engine::Node* node) {
    using namespace engine;
    RefPtr<Sequence> blink =
        Sequence::create(FadeIn::create(kBlinkFadeInDuration), Delay::create(kBlinkHoldDuration),
                         FadeOut::create(kBlinkFadeOutDuration));
    RefPtr<RepeatForever> forever = RepeatForever::create(blink.get());
    // A forever action cannot be a part of a sequence: the first fade starts it at its end.
    node->runAction(Sequence::create(FadeOut::create(kFirstFadeOutDuration),
                                     Call::create([node, forever] { node->runAction(forever.get()); }))
                        .get());
}
