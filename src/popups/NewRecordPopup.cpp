/*
 * Runs a new record through three stages: a highlighted row, name entry on the board, and a timed
 * close. m_record is the shared state: the board's listeners write the name into it, the row shows
 * it and the completion listener receives it. Entering starts the animation and a timer for
 * showBoard; confirming leads to onRecordCompleted, which starts a second timer for the dismissal.
 */
#include "popups/NewRecordPopup.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "player/RankingManager.h"
#include "popups/PopupPictures.h"

#include <algorithm>

engine::RefPtr<NewRecordPopup> NewRecordPopup::create(int ranking, int score) {
    engine::RefPtr<NewRecordPopup> popup(new NewRecordPopup(ranking, score));
    return popup->init() ? popup : nullptr;
}

std::vector<RankingRecord> NewRecordPopup::getRecords() const {
    std::vector<RankingRecord> records = RankingManager::getTopRecords(RankingManager::kTableSize);
    // Places count from 1, so place 4 goes in at index 3. The clamp keeps the insertion inside the
    // list, and dropping the last entry restores the length. With ten records, place 15 would go
    // in at index 10 and be the very entry dropped.
    const int at = std::clamp(m_record.ranking - 1, 0, static_cast<int>(records.size()));
    records.insert(records.begin() + at, m_record);
    records.pop_back();
    RankingManager::sort(records);
    return records;
}

void NewRecordPopup::initRankings() {
    RankingPopup::initRankings();
    m_board = NewRecordBoard::create(m_record.score);
    m_board->setAnchorPoint({0.5f, 0.5f});
    m_board->setPosition({popup_pictures::winSize().width / 2, kBoardY});
    // Hidden until showBoard; while hidden, the board also ignores the keys.
    m_board->setVisible(false);
    addChild(m_board, kBoardZOrder);
    m_board->setOnNameChangedListener([this](const std::string& name) {
        m_record.name = name;
        if (RecordRowView* row = getRecordRow()) {
            row->setRecordName(name);
        }
    });
    m_board->setOnInputCompletedListener([this](const std::string& name) {
        m_record.name = name;
        onRecordCompleted();
    });
}

RecordRowView* NewRecordPopup::getRecordRow() const {
    const std::vector<RecordRowView*>& rows = getRows();
    const int at = m_record.ranking - 1;
    // A place such as 0, or one past the last row, gives null, so callers test the result.
    return at >= 0 && at < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(at)] : nullptr;
}

void NewRecordPopup::onEnter() {
    RankingPopup::onEnter();
    runEnterAction(OnFinished());
}

void NewRecordPopup::runEnterAction(OnFinished callback) {
    RankingPopup::runEnterAction(std::move(callback));
    if (RecordRowView* row = getRecordRow()) {
        row->setNewRecord(true);
        row->changeToHighlight();
    }
    // The delay counts from the start of the entering animation, not from its end.
    scheduleOnce([this](float) { showBoard(); }, kNewRecordShowTime, kShowBoardKey);
}

void NewRecordPopup::showBoard() {
    // The starting letters were set before the name listener was attached, so they are fetched
    // here.
    m_record.name = m_board->getEnteredName();
    if (RecordRowView* row = getRecordRow()) {
        row->setNewRecord(false);
        row->changeToNormal();
        row->changeNameToHighlight();
        row->setRecordName(m_record.name);
    }
    if (movesList()) {
        // Takes as long as the board's rise, so the two move together.
        getRowsContainer()->runAction(engine::MoveTo::create(SLIDE_IN_DURATION, {0.f, kScrolledRowsY}));
    }
    m_board->setVisible(true);
    m_board->runEnterAction(SLIDE_IN_DURATION, {});
}

void NewRecordPopup::onRecordCompleted() {
    // The button stays enabled until runExitAction below, so the first call passes and later ones
    // stop here.
    if (!m_board->getEnterButton()->isTouchEnabled()) {
        return; // one confirmation only
    }
    // The listener may release the popup, yet the steps after it still use members.
    const engine::RefPtr<NewRecordPopup> keepAlive(this);
    if (m_onRecordCompletedListener) {
        const OnRecordCompletedListener listener = m_onRecordCompletedListener;
        listener(m_record);
    }
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setString(NewRecordBoard::kLastRecordNameKey, m_record.name);
    if (!settings->flush()) {
        engine::Log::warning("new record: the name could not be stored");
    }
    if (RecordRowView* row = getRecordRow()) {
        row->changeToHighlight();
    }
    NewRecordBoard* board = m_board.get();
    // Hidden once it has sunk. The plain pointer is enough, since the action runs on the board
    // itself.
    m_board->runExitAction([board] { board->setVisible(false); });
    if (movesList()) {
        getRowsContainer()->runAction(engine::MoveTo::create(NewRecordBoard::EXIT_DURATION, {0.f, 0.f}));
    }
    scheduleOnce([this](float) { dismissWithAction(OnFinished()); }, kDismissDelay, kDismissKey);
}
