#pragma once
// The whole local ranking: ten record rows in a clipped list on the big panel, with calm music
// while it is open. Opened from the common menu as the RANKING popup, it also switches the top
// menu's right-hand button to BACK while shown. The new record popup derives from it (type
// NEW_RECORD) with its own list of records and scrolls the list by moving rowsContainer.

#include "engine/nodes/ClippingRectNode.h"
#include "engine/nodes/Sprite.h"
#include "player/RankingRecord.h"
#include "popups/BasePopup.h"
#include "popups/RecordRowView.h"

#include <vector>

class RankingPopup : public BasePopup {
public:
    static constexpr float SLIDE_IN_DURATION = 0.3f;
    static constexpr float SLIDE_OUT_DURATION = 0.3f;
    static constexpr float kRowsTop = 243.f;
    static constexpr float kRowSpacing = 60.f;
    static constexpr float kClipHeight = 610.f;
    static constexpr float kClipCentreY = -25.f;

    // A RANKING popup; null when building fails.
    static engine::RefPtr<RankingPopup> create();
    // Lets the popup manager open the RANKING kind (the common menu's ranking button).
    static void registerFactory();
    bool init() override;

    void initContentView() override;
    virtual void initRankings();
    virtual std::vector<RankingRecord> getRecords() const;

    void runEnterAction(OnFinished callback) override;
    void runExitAction(OnFinished callback) override;
    void runEnterAction(float duration, OnFinished callback) override;
    void runExitAction(float duration, OnFinished callback) override;
    void onEnterActionFinished() override;
    void onExitActionFinished() override;

    engine::Sprite* getBg() const { return m_bg; }
    engine::Node* getRowsContainer() const { return m_rowsContainer.get(); }
    engine::ClippingRectNode* getClipper() const { return m_clipper.get(); }
    const std::vector<RecordRowView*>& getRows() const { return m_rows; }

protected:
    explicit RankingPopup(PopupType type) : BasePopup(type) {}

private:
    // Switches the common menu for the RANKING kind: the top menu's right-hand button to
    // `topTag` over `t`, the bottom menu's ranking button to `rankingTag`.
    void switchMenus(int topTag, int rankingTag, float t);

    // Children of the content view / of the clipper.
    engine::Sprite* m_bg = nullptr;
    engine::RefPtr<engine::ClippingRectNode> m_clipper;
    engine::RefPtr<engine::Node> m_rowsContainer;
    std::vector<RecordRowView*> m_rows;
};
