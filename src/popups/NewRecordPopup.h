#pragma once
// The ranking list with a finished run's record already in its place: the row first reads
// "NEW RECORD" in gold, then the name-entry board rises and only the name blinks while the
// player sets it. Confirming hands the record to the listener (the game scene stores it),
// remembers the name under "LAST_RECORD_NAME", lowers the board and closes the popup two
// seconds later. A place of 7 or lower scrolls the list up while the board is shown.

#include "player/RankingRecord.h"
#include "popups/NewRecordBoard.h"
#include "popups/RankingPopup.h"

#include <functional>

class NewRecordPopup : public RankingPopup {
public:
    using OnRecordCompletedListener = std::function<void(RankingRecord)>;

    static constexpr float kNewRecordShowTime = 2.5f;
    static constexpr float kDismissDelay = 2.f;
    static constexpr int kLastUnmovedPlace = 6;
    static constexpr float kScrolledRowsY = 240.f;
    static constexpr int kBoardZOrder = 100;
    static constexpr float kBoardY = 288.f;
    static constexpr const char* kShowBoardKey = "NEW_RECORD_SHOW_BOARD";
    static constexpr const char* kDismissKey = "NEW_RECORD_DISMISS";

    // Null when building fails; `ranking` is the record's place (1 to 10).
    static engine::RefPtr<NewRecordPopup> create(int ranking, int score);

    std::vector<RankingRecord> getRecords() const override;
    void initRankings() override;
    void onEnter() override;
    void runEnterAction(OnFinished callback) override;
    using RankingPopup::runEnterAction;

    // The row of the new record; null when the place lies outside the list.
    RecordRowView* getRecordRow() const;
    void onRecordCompleted();

    virtual OnRecordCompletedListener getOnRecordCompletedListener() const {
        return m_onRecordCompletedListener;
    }
    virtual void setOnRecordCompletedListener(OnRecordCompletedListener listener) {
        m_onRecordCompletedListener = std::move(listener);
    }

    const RankingRecord& getRecord() const { return m_record; }
    NewRecordBoard* getBoard() const { return m_board.get(); }

protected:
    NewRecordPopup(int ranking, int score)
        : RankingPopup(PopupType::NEW_RECORD), m_record{ranking, score, ""} {}

private:
    void showBoard();
    bool movesList() const { return m_record.ranking > kLastUnmovedPlace; }

    OnRecordCompletedListener m_onRecordCompletedListener;
    RankingRecord m_record;
    engine::RefPtr<NewRecordBoard> m_board;
};
