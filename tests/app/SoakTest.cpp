// A long session: the tutorial level won over and over, headless, on the real game. What the game
// keeps of its history (log, analytics events, animator triggers) and debug.log on disk stay within
// their bounds however long it is played.
#include "core/Analytics.h"
#include "core/Animator.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/RotatingFile.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "headless/ScenarioRunner.h"
#include "headless/ScenarioScript.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

namespace brimoza {
namespace {

TEST(SoakTest, WhatTheGameKeepsOfItsHistoryStaysBoundedOverHundredsOfLevels)
{
    constexpr int Levels = 600;
    testing::TempFolder folder;
    std::string script = "wait 2\n";
    for (int level = 0; level < Levels; ++level)
        script += "load 2\nwait 2.5\nlaunch-hint\nwait 4\n";
    script += "expect analytics Level_Win 1\n";

    Runtime runtime(testing::ConfigFor(folder.Path()));
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    StartGame(runtime);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(ScenarioRunner(runtime, out, err).Run(ScenarioScript::Parse("soak", script)), 0) << err.str();

    std::ifstream log(folder.Path() / "debug.log");
    std::size_t logged = 0;
    for (std::string line; std::getline(log, line);)
        ++logged;
    EXPECT_GT(logged, 2 * DebugLog::KeptLines) << "the session must outgrow what memory keeps";
    EXPECT_LE(std::filesystem::file_size(folder.Path() / "debug.log"), RotatingFile::DefaultLimit);
    EXPECT_LE(runtime.Log().Lines().size(), 2 * DebugLog::KeptLines);
    EXPECT_EQ(runtime.Log().Lines().back(), "update level data");
    EXPECT_LE(runtime.AnalyticsService().Sent().size(), 2 * Analytics::KeptEvents);
    EXPECT_EQ(runtime.AnalyticsService().Sent().back()["event"], "Level_Win");
    Entity* overlay = runtime.FindByName("LoadingPanel");
    ASSERT_NE(overlay, nullptr);
    EXPECT_LE(overlay->Get<Animator>()->FiredTriggers().size(), 2 * Animator::KeptTriggers);
}

}
}
