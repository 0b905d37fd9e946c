/*
 * Gives the record classes their storing setters and their JSON form. A setter changes its own
 * object and then reports to DataSaver, which writes the whole held record that the object is
 * normally part of. ToJson and FromJson nest the same way, from the player record or leaderboard
 * down to its entries, so one entry that does not read back makes the whole record unreadable.
 */
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "progress/DataSaver.h"
#include <algorithm>

namespace brimoza {

void Level::LevelNumber(int value)
{
    // The value is set before the report, because the report may write at once. DataSaver writes
    // the record it holds, so a change made to a copy of a level does not reach the store. To set
    // several values with one write, keep a DataSaver::Batch alive around the setters.
    LN = value;
    DataSaver::OnPlayerDataValueChanged();
}

void Level::TotalStars(int value)
{
    TS = value;
    DataSaver::OnPlayerDataValueChanged();
}

void Level::IsCompleted(bool value)
{
    iC = value;
    DataSaver::OnPlayerDataValueChanged();
}

Json Level::ToJson() const { return Json { { "LN", LN }, { "TS", TS }, { "iC", iC } }; }

Level Level::FromJson(const Json& object)
{
    Level level;
    // A missing key keeps level 1, while 0 or 65 throws.
    ReadField(object, "LN", level.LN, 1, Level::LastLevelNumber);
    ReadField(object, "TS", level.TS, 0, Level::MostStars);
    ReadField(object, "iC", level.iC);
    return level;
}

void Ball::Id(int value)
{
    id = value;
    DataSaver::OnPlayerDataValueChanged();
}

Json Ball::ToJson() const { return Json { { "id", id } }; }

Ball Ball::FromJson(const Json& object)
{
    Ball ball;
    ReadField(object, "id", ball.id, 0, Ball::LastBall);
    return ball;
}

void PlayerData::CurrentBall(int value)
{
    CB = value;
    DataSaver::OnPlayerDataValueChanged();
}

void PlayerData::AdRemoved(bool value)
{
    AR = value;
    DataSaver::OnPlayerDataValueChanged();
}

void PlayerData::HintsProperty(int value)
{
    Hints = value;
    DataSaver::OnPlayerDataValueChanged();
}

void PlayerData::AddLevel(Level level)
{
    World().Log().Write("add level level number " + std::to_string(level.LN));
    // Appends without looking for a level of the same number. The list may move as it grows, so
    // references to its levels must not be kept across this call.
    LevelsProperty.push_back(level);
    DataSaver::OnPlayerDataValueChanged();
}

void PlayerData::AddBall(Ball ball)
{
    World().Log().Write("add ball");
    Balls.push_back(ball);
    DataSaver::OnPlayerDataValueChanged();
}

void PlayerData::RemoveBall(const Ball& ball)
{
    // Compares addresses, not ids: pass a reference to an element of Balls, since a copy with the
    // same id removes nothing. After the removal that reference no longer stands for the ball.
    std::erase_if(Balls, [&](const Ball& owned) { return &owned == &ball; });
}

namespace {
template <class Record>
Json ListToJson(const std::vector<Record>& list)
{
    // Made an array explicitly, so that an empty list is written as [] and not as null, which
    // ReadList would refuse.
    Json array = Json::array();
    for (const Record& record : list)
        array.push_back(record.ToJson());
    return array;
}
}

Json PlayerData::ToJson() const
{
    return Json { { "CB", CB }, { "AR", AR }, { "Hints", Hints }, { "LevelsProperty", ListToJson(LevelsProperty) },
        { "Balls", ListToJson(Balls) } };
}

PlayerData PlayerData::FromJson(const Json& object)
{
    PlayerData record;
    ReadField(object, "CB", record.CB);
    ReadField(object, "AR", record.AR);
    // A missing key keeps the initial 3 hints; -1 or 1000001 makes the whole record unreadable.
    ReadField(object, "Hints", record.Hints, 0, PlayerData::MostHints);
    ReadList(object, "LevelsProperty", record.LevelsProperty);
    ReadList(object, "Balls", record.Balls);
    return record;
}

void OfflineScore::PlayerNameProperty(std::string value)
{
    // The report writes the held leaderboard at once, even while a DataSaver::Batch is alive.
    PlayerName = std::move(value);
    DataSaver::OnOfflineLeaderboardValueChanged();
}

void OfflineScore::LevelProperty(int value)
{
    Level = value;
    DataSaver::OnOfflineLeaderboardValueChanged();
}

void OfflineScore::TimeProperty(float value)
{
    Time = value;
    DataSaver::OnOfflineLeaderboardValueChanged();
}

Json OfflineScore::ToJson() const
{
    // FloatToJson keeps the text short: 12.3f is stored as 12.3, not as 12.300000190734863.
    return Json { { "PlayerName", PlayerName }, { "Level", Level }, { "Time", FloatToJson(Time) } };
}

OfflineScore OfflineScore::FromJson(const Json& object)
{
    // There is no default constructor, so the values given here are what a missing key leaves in
    // place.
    OfflineScore score("", 0, 0);
    ReadField(object, "PlayerName", score.PlayerName);
    ReadField(object, "Level", score.Level);
    ReadField(object, "Time", score.Time);
    return score;
}

void OfflineLeaderboard::Scores(std::vector<OfflineScore> value)
{
    // The list is stored as given, neither sorted nor cut to a length here.
    scores = std::move(value);
    DataSaver::OnOfflineLeaderboardValueChanged();
}

// The inner braces make a name and value pair, and so an object; with one pair of braces fewer
// this would be a two-element array.
Json OfflineLeaderboard::ToJson() const { return Json { { "scores", ListToJson(scores) } }; }

OfflineLeaderboard OfflineLeaderboard::FromJson(const Json& object)
{
    OfflineLeaderboard board;
    ReadList(object, "scores", board.scores);
    return board;
}

}
