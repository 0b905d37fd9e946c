#pragma once
// The modal yes/no question of the kept-alive UI layer. A caller prepares it for a numbered task,
// which sets the question and what the two answers do, and then opens it.
#include "core/Animator.h"
#include "core/Component.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include <functional>
#include <string>

namespace brimoza {

class ConfirmationPanel : public Component {
public:
    Handle<Animator> animator;
    Handle<Label> infoText;
    Handle<Button> YesButton;
    Handle<Button> NoButton;
    // Yes to the sign-out question: what forgets the account is wired by the boot scene.
    std::function<void()> signOut;

    static constexpr int SignOutTask = 1;

    static ConfirmationPanel* Instance();

    void TaskNumber(int TaskId);
    void Open();
    void Close();
    std::string InformationText() const;
    void InformationText(const std::string& text);

private:
    void OnClickYes(int TaskId);
    void OnClickNo(int TaskId);
    void CloseOnTap(const Handle<Button>& button, std::function<void()> then);
};

}
