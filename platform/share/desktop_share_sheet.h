#pragma once
// The desktop's share sheet: a panel inside the app that shows what is shared (picture, subject,
// text) and offers "Text kopieren" (the clipboard) and "Bild speichern" (a copy in the user's
// pictures folder that never replaces a file). It sits on its panel's element, so its buttons'
// listeners live exactly as long as it does.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/result.h"
#include "engine/share_sheet.h"
#include "platform/share/clipboard.h"
#include "platform/share/pictures_folder.h"

namespace zeko {
class Button;
class Image;
class Text;
}

namespace zeko::platform {

class DesktopShareSheet final : public Behaviour, public ShareSheet {
public:
    DesktopShareSheet(std::unique_ptr<Clipboard> clipboard, Environment env);

    // Binds the panel's children by name and wires its buttons; every missing name in one error.
    Result<void> Bind();

    void Share(const ShareContent& content) override;
    void CopyText();
    void SavePicture();
    void Close();

    const ShareContent& content() const { return m_content; }
    const char* Kind() const override { return "desktopShareSheet"; }

private:
    void Note(const std::string& text);

    std::unique_ptr<Clipboard> m_clipboard;
    Environment m_env;
    ShareContent m_content;
    Image* m_picture = nullptr;
    Text* m_subject = nullptr;
    Text* m_text = nullptr;
    Text* m_note = nullptr;
    Button* m_copy = nullptr;
    Button* m_save = nullptr;
    Button* m_close = nullptr;
    Button* m_backdrop = nullptr;
};

} // namespace zeko::platform
