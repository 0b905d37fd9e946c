// What the page can ask the running game, for the browser test and for anyone looking into a phone's
// game from the browser's console: the scene, the shown widgets with their centres and texts on the
// 540x960 canvas, the stored preferences, whether motion is reduced, the debug log, and where a
// finger aims in a direction; and the page's own texts, in the player's language.
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Label.h"
#include "core/ui/Widget.h"
#include "headless/Aiming.h"
#include "i18n/LanguageManager.h"
#include "menu/MotionSetting.h"
#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {
// Returned texts stay valid until the next query.
std::string g_answer;

const char* Answer(const nlohmann::json& answer)
{
    g_answer = answer.dump();
    return g_answer.c_str();
}
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* brimoza_state()
{
    using namespace brimoza;
    if (!Runtime::Exists())
        return Answer(nullptr);
    Runtime& runtime = World();
    nlohmann::json widgets = nlohmann::json::array();
    for (Widget* widget : runtime.ui.ShownWidgets()) {
        Rect rect = widget->ScreenRect();
        nlohmann::json shown { { "name", widget->Owner().name }, { "x", rect.left + rect.width / 2 },
            { "y", rect.top + rect.height / 2 } };
        if (const Label* label = widget->Owner().Get<Label>())
            shown["text"] = label->text;
        widgets.push_back(shown);
    }
    return Answer({ { "scene", runtime.ActiveScene() }, { "widgets", widgets }, { "prefs", runtime.Store().ToJson() },
        { "reducedMotion", MotionSetting::IsReduced() }, { "log", runtime.Log().Lines() } });
}

// The text of the key named `name` in the language of the player's save, which the game may not have
// read yet; empty until the game runs, or when no key has that name.
EMSCRIPTEN_KEEPALIVE const char* brimoza_text(const char* name)
{
    using namespace brimoza;
    std::optional<EnglishText> key = EnglishTextNamed(name);
    LanguageManager* texts = key && Runtime::Exists() ? LanguageManager::Instance() : nullptr;
    if (!texts)
        g_answer.clear();
    else
        g_answer = texts->GetText(*key, static_cast<Language>(World().Store().GetInt(LanguageManager::LANGUAGE, 0)));
    return g_answer.c_str();
}

// [x, y] on the canvas, or null outside a level.
EMSCRIPTEN_KEEPALIVE const char* brimoza_aim_point(float degrees)
{
    std::optional<brimoza::Vec2> point = brimoza::AimPoint(degrees);
    return Answer(point ? nlohmann::json { point->x, point->y } : nlohmann::json(nullptr));
}
}
