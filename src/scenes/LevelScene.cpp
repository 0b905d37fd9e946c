#include "flow/GameManager.h"
#include "i18n/LanguageText.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace brimoza {

namespace {
// Shows its label's key followed by the level number once the label has its text.
class LevelNumberText : public Component {
public:
    int levelNumber { 1 };
    void OnCreated() override
    {
        LanguageText* text = Owner().Get<LanguageText>();
        Label* label = Owner().Get<Label>();
        if (!text || !label)
            return;
        text->SetText();
        label->text += " " + std::to_string(levelNumber);
    }
};
}

// Until level play lands, a level is a screen that names itself and leads back to the menu.
void BuildLevelScene(Runtime& runtime, int levelNumber)
{
    Entity& canvas = ui::MakeCanvas(runtime, "LevelCanvas", 0);
    ui::MakeImage(canvas, "LevelBackground", { 270, 480, ReferenceWidth, ReferenceHeight }, palette::Night).catchesPointer = false;
    Label& title = ui::MakeText(canvas, "LevelTitle", { 270, 400, 480, 90 }, EnglishText::Level, 56, palette::Accent);
    title.Owner().Get<LanguageText>()->SetWithScript = true;
    title.Owner().Add<LevelNumberText>().levelNumber = levelNumber;
    ui::MakeIconButton(canvas, "BackToMenu", { 270, 600, 120, 100 }, palette::Panel, "back").WireFromScene([] {
        if (GameManager* game = GameManager::Instance())
            game->LoadScene(GameManager::MainMenuScene, false);
    });
}

}
