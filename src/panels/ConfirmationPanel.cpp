/*
 * Sets up and shows a yes/no question. TaskNumber has to run before Open: it puts in the text and
 * gives both buttons fresh listeners, each of which closes the panel, and Yes then runs signOut as
 * well. A number other than SignOutTask leaves the text and the buttons as they were.
 */
#include "panels/ConfirmationPanel.h"
#include "core/Instance.h"
#include "i18n/LanguageManager.h"

namespace brimoza {

ConfirmationPanel* ConfirmationPanel::Instance() { return FindInstance<ConfirmationPanel>(); }

void ConfirmationPanel::TaskNumber(int TaskId)
{
    if (TaskId == SignOutTask) {
        LanguageManager* language = LanguageManager::Instance();
        InformationText(language ? language->GetText(EnglishText::SignOutQuestion) : "Are you sure you want to Sign Out?");
    }
    OnClickYes(TaskId);
    OnClickNo(TaskId);
}

// Both answers close the question; `then` is what a Yes does besides.
void ConfirmationPanel::CloseOnTap(const Handle<Button>& button, std::function<void()> then)
{
    Button* live = button.Get();
    if (!live)
        return;
    // The buttons are used again for each question; without this, old listeners would pile up and
    // one Yes would act several times.
    live->ClearTapListeners();
    Handle<ConfirmationPanel> self = HandleTo(*this);
    live->AddTapListener([self, then] {
        if (ConfirmationPanel* panel = self.Get())
            panel->Close();
        if (then)
            then();
    });
}

void ConfirmationPanel::OnClickYes(int TaskId)
{
    // signOut is copied here, so it has to be wired before TaskNumber runs; with an empty one, Yes
    // only closes the panel.
    if (TaskId == SignOutTask)
        CloseOnTap(YesButton, signOut);
}

void ConfirmationPanel::OnClickNo(int TaskId)
{
    if (TaskId == SignOutTask)
        CloseOnTap(NoButton, {});
}

void ConfirmationPanel::Open()
{
    if (Animator* live = animator.Get())
        live->Fire("Open");
}

void ConfirmationPanel::Close()
{
    if (Animator* live = animator.Get())
        live->Fire("Close");
}

std::string ConfirmationPanel::InformationText() const { return infoText ? infoText->text : std::string(); }

void ConfirmationPanel::InformationText(const std::string& text)
{
    if (Label* label = infoText.Get())
        label->text = text;
}

}
