/*
 * Keeps best scores and achievement steps in memory, answers the bridge calls from them and writes
 * the whole record to disk after each accepted change. The constructor loads the record,
 * registerMethods() connects the calls, and a timer started by signIn() sets m_signedIn. Until
 * then scores, steps and board requests are dropped and the bridge reports an empty player id.
 * m_board holds the one board that may be open.
 */
#include "host/GamesService.h"

#include "host/LeaderboardOverlay.h"

#include "plugins/PluginBridge.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cstdio>
#include <random>

namespace host {
namespace {

using engine::JavaArgs;
using engine::JavaCalls;
using engine::JavaValue;
namespace games = zanfir::bridge::games;
namespace bridge = zanfir::bridge;

// The destructor unregisters from this table, so it must list the same names and signatures as
// registerMethods(). A method missing here would leave a handler on the bridge that points to a
// destroyed service.
struct Method {
    const char* name;
    const char* signature;
};
constexpr Method kMethods[] = {
    {games::kSignIn, bridge::kBoolArgument},
    {games::kIsSignedIn, bridge::kBoolResult},
    {games::kSignOut, bridge::kVoid},
    {games::kShowAllLeaderboards, bridge::kVoid},
    {games::kShowAchievements, bridge::kVoid},
    {games::kShowLeaderboard, bridge::kOneString},
    {games::kUnlockAchievement, bridge::kOneString},
    {games::kSubmitScore, bridge::kStringAndInt},
    {games::kIncrementAchievement, bridge::kStringAndInt},
    {games::kGetPlayerId, bridge::kStringResult},
};

// An absent member is fine and leaves `out` as it was, so a record without achievements still
// loads. A member of the wrong type fails the whole file.
bool readCounts(const rapidjson::Value& document, const char* member, std::map<std::string, int>& out) {
    const auto it = document.FindMember(member);
    if (it == document.MemberEnd()) {
        return true;
    }
    if (!it->value.IsObject()) {
        return false;
    }
    for (const auto& entry : it->value.GetObject()) {
        // Refuses fractions and numbers beyond int, such as 3000000000, rather than cutting them
        // down.
        if (!entry.value.IsInt()) {
            return false;
        }
        out[std::string(entry.name.GetString(), entry.name.GetStringLength())] = entry.value.GetInt();
    }
    return true;
}

// The writer must already be inside an object, since this adds one key and its value. Ids are
// written with their length, matching how readCounts takes them in.
void writeCounts(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* member,
                 const std::map<std::string, int>& counts) {
    writer.Key(member);
    writer.StartObject();
    for (const auto& [id, value] : counts) {
        writer.Key(id.data(), static_cast<rapidjson::SizeType>(id.size()));
        writer.Int(value);
    }
    writer.EndObject();
}

// Eight hex digits padded with zeros: a seed of 0x2A gives "local-0000002a", which fits the buffer
// easily.
std::string newPlayerId() {
    std::random_device seed; // not the game's generator: a player id must not change a seeded run
    char text[32];
    std::snprintf(text, sizeof text, "local-%08x", static_cast<unsigned>(seed()));
    return text;
}

} // namespace

GamesService::GamesService() {
    load();
}

GamesService::~GamesService() {
    // The order matters: first no new call can arrive, then the sign-in timer is cancelled, then
    // the board goes. The handlers, the timer and the board's close callback all hold this
    // object's address.
    for (const Method& m : kMethods) {
        JavaCalls::unregisterStatic(games::kClass, m.name, m.signature);
    }
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
    closeBoard();
}

std::string GamesService::filePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

// Reads into locals and moves them into the members only when everything was valid, so a half-good
// file never leaves a partial record.
void GamesService::load() {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = filePath();
    // No file is the normal first launch: the record stays empty and writable.
    if (!files->isFileExist(path)) {
        return;
    }
    rapidjson::Document document;
    std::string why;
    std::map<std::string, int> scores, achievements;
    // The order of the tests counts: FindMember may only be called on an object, so IsObject() has
    // to come before readCounts.
    const bool ok = engine::parseJsonText(files->getStringFromFile(path), document, why) &&
                    document.IsObject() && readCounts(document, "leaderboards", scores) &&
                    readCounts(document, "achievements", achievements);
    if (!ok) {
        // The time in the name keeps files set aside earlier from being replaced. If the rename
        // fails, m_writable turns false and save() refuses from then on, while play goes on in
        // memory.
        const std::string aside = path + ".corrupt-" + std::to_string(engine::Clock::now());
        m_writable = files->renameFile(path, aside);
        engine::Log::warning("games service: %s is unreadable; %s", kFileName,
                             m_writable ? "moved aside, starting empty"
                                        : "left alone, nothing will be saved");
        return;
    }
    m_scores = std::move(scores);
    m_achievements = std::move(achievements);
    // A missing or non-text id does not count as damage: m_playerId stays empty and the next
    // successful sign-in makes one.
    if (const auto id = document.FindMember("player_id");
        id != document.MemberEnd() && id->value.IsString()) {
        m_playerId = id->value.GetString();
    }
}

// Callers ignore the result, because memory holds the current record and the next accepted change
// writes all of it again.
bool GamesService::save() {
    if (!m_writable) {
        return false;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The three member names must match those load() looks for; a renamed one would be taken as
    // absent and its data lost at the next save.
    writer.Key("player_id");
    writer.String(m_playerId.data(), static_cast<rapidjson::SizeType>(m_playerId.size()));
    writeCounts(writer, "leaderboards", m_scores);
    writeCounts(writer, "achievements", m_achievements);
    writer.EndObject();
    // Passing plain C text loses nothing, as the JSON writer escapes zero bytes inside ids.
    if (!engine::FileUtils::getInstance()->writeStringToFile(buffer.GetString(), filePath())) {
        engine::Log::warning("games service: %s could not be written", kFileName);
        return false;
    }
    return true;
}

bool GamesService::registerMethods() {
    auto on = [](const char* name, const char* signature, std::function<JavaValue(const JavaArgs&)> body) {
        return JavaCalls::registerStatic(games::kClass, name, signature, std::move(body));
    };
    auto text = [](const JavaArgs& args, std::size_t i) { return std::get<std::string>(args[i]); };
    // The bool argument is not looked at: either value starts a sign-in.
    bool ok = on(games::kSignIn, bridge::kBoolArgument, [this](const JavaArgs&) {
        signIn();
        return JavaValue();
    });
    // `&=` and not `&&`, so each remaining method is still registered after one has failed.
    ok &= on(games::kIsSignedIn, bridge::kBoolResult,
             [this](const JavaArgs&) { return JavaValue(m_signedIn); });
    // Only the flag changes; scores, steps and the player id stay for the next sign-in.
    ok &= on(games::kSignOut, bridge::kVoid, [this](const JavaArgs&) {
        m_signedIn = false;
        return JavaValue();
    });
    ok &= on(games::kShowAllLeaderboards, bridge::kVoid, [this](const JavaArgs&) {
        showBoard("LEADERBOARDS", m_scores, "");
        return JavaValue();
    });
    // An empty id here works like "showAllLeaderboards", since showBoard takes an empty filter as
    // no filter.
    ok &= on(games::kShowLeaderboard, bridge::kOneString, [this, text](const JavaArgs& args) {
        showBoard("LEADERBOARD", m_scores, text(args, 0));
        return JavaValue();
    });
    ok &= on(games::kShowAchievements, bridge::kVoid, [this](const JavaArgs&) {
        showBoard("ACHIEVEMENTS", m_achievements, "");
        return JavaValue();
    });
    ok &= on(games::kSubmitScore, bridge::kStringAndInt, [this, text](const JavaArgs& args) {
        submitScore(text(args, 0), std::get<int>(args[1]));
        return JavaValue();
    });
    // Each unlock adds a step, so unlocking the same achievement twice leaves a count of 2.
    ok &= on(games::kUnlockAchievement, bridge::kOneString, [this, text](const JavaArgs& args) {
        addSteps(text(args, 0), 1);
        return JavaValue();
    });
    ok &= on(games::kIncrementAchievement, bridge::kStringAndInt, [this, text](const JavaArgs& args) {
        addSteps(text(args, 0), std::get<int>(args[1]));
        return JavaValue();
    });
    // The id may already be loaded from the file, but it is given out only while signed in.
    ok &= on(games::kGetPlayerId, bridge::kStringResult,
             [this](const JavaArgs&) { return JavaValue(m_signedIn ? m_playerId : std::string()); });
    return ok;
}

void GamesService::signIn() {
    if (m_signedIn) {
        return;
    }
    // The timer is filed under this object, which is what lets the destructor cancel it with
    // unscheduleAllForTarget.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [this](float) {
            // Read when the timer fires, not when sign-in was asked for, so a setSignInFails()
            // during the delay still counts.
            if (m_signInFails) {
                engine::Log::info("games service: sign-in failed (the service is set to refuse it)");
                return;
            }
            m_signedIn = true;
            // Made once and saved, then reused on later sign-ins and launches.
            if (m_playerId.empty()) {
                m_playerId = newPlayerId();
                (void)save();
            }
        },
        this, kSignInDelay, kSignInTimerKey);
}

void GamesService::submitScore(const std::string& id, int score) {
    if (!m_signedIn) {
        return;
    }
    // With a best of 120, another 120 is dropped without touching the file and 121 replaces it.
    // The first score for an id is stored whatever its value, even a negative one.
    const auto it = m_scores.find(id);
    if (it != m_scores.end() && it->second >= score) {
        return;
    }
    m_scores[id] = score;
    (void)save();
}

void GamesService::addSteps(const std::string& id, int steps) {
    // Zero or negative steps are turned away before the lookup below, which would otherwise create
    // an entry with a count of 0.
    if (!m_signedIn || steps <= 0) {
        return;
    }
    int& count = m_achievements[id];
    // Compares with the room left before adding, because signed overflow is undefined: at INT_MAX
    // - 2, 5 steps exceed the room of 2 and the count stops at INT_MAX.
    count = steps > INT_MAX - count ? INT_MAX : count + steps;
    (void)save();
}

void GamesService::showBoard(const std::string& title, const std::map<std::string, int>& values,
                             const std::string& only) {
    // A request while a board is open is dropped, not queued, so the open board keeps its
    // contents.
    if (!m_signedIn || m_board) {
        return;
    }
    // The rows are text copies made now, in order of id because the map is sorted by key, not by
    // score. An id with no entry gives a board without rows.
    LeaderboardOverlay::Rows rows;
    for (const auto& [id, value] : values) {
        if (only.empty() || id == only) {
            rows.emplace_back(id, std::to_string(value));
        }
    }
    m_board = LeaderboardOverlay::create(title, rows, [this] { closeBoard(); });
    // A board that could not be made leaves m_board null, so the next request can try again.
    if (m_board) {
        engine::Director::getInstance()->addOverlay(m_board);
    }
}

void GamesService::closeBoard() {
    // Runs both from the board's own close callback and from the destructor. Clearing m_board
    // first lets a nested call return at once, and the local reference keeps the board alive until
    // it has been removed.
    engine::RefPtr<LeaderboardOverlay> board = std::move(m_board);
    if (!board) {
        return;
    }
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->removeOverlay(board);
    }
}

} // namespace host
