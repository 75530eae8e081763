// The access-word panel in front of a protected target. The word is the content's own; it is
// compared, never logged.
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_layout.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"

namespace zeko {

using namespace screens;

void ModalWindow::OpenTargetPasswordPanel(const ImageLoaderPtr& picture, const std::string& title,
                                          const std::string& description, const std::string& word, const std::string& id) {
    const float aspect = ShowPicture(PasswordTopImagePanel, picture);
    if (ARFTargetPasswordTopImagePanel) ARFTargetPasswordTopImagePanel->aspectRatio = aspect;
    if (PasswordTopTitlePanel) PasswordTopTitlePanel->text = title;
    if (PasswordTextDescription) PasswordTextDescription->text = description;
    strTargetSecretWord = word;
    strTargetNameFoundPassword = id;
    Show(TargetPasswordPanel, true);
    Show(NavigationPanel, true);
    Log("access word asked for target " + id);
}

void ModalWindow::ConfirmPassword() {
    // The field's value, not its shown text, which a password field masks.
    const std::string typed(Trim(InputFieldPassword ? InputFieldPassword->text() : std::string()));
    // Both sides trimmed: a word stored with a blank at either end can be entered too. A blank word
    // never opens anything.
    const std::string_view expected = Trim(strTargetSecretWord);
    if (typed.empty() || expected.empty() || typed != expected) {
        Show(WrongPasswortText, true);
        return;
    }
    boolConfirmPassword = true;
    const std::string id = strTargetNameFoundPassword;
    PlayPerson(id);
    strTargetSecretWord.clear();
    strTargetNameFoundPassword.clear();
    if (TextInputFieldPassword) TextInputFieldPassword->text.clear();
    if (InputFieldPassword) InputFieldPassword->SetText("");
    Show(TargetPasswordPanel, false);
    Show(WrongPasswortText, false);
}

void ModalWindow::CloseTargetPasswordPanel() {
    Show(TargetPasswordPanel, false);
    if (InputFieldPassword) InputFieldPassword->SetText("");
    Show(WrongPasswortText, false);
}

} // namespace zeko
