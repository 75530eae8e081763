/*
 * Runs the share panel: Bind finds its controls and wires the buttons, Share fills and shows it,
 * and the button handlers act on the content that Share stored. Bind has to succeed before Share
 * is called. The outcome of copying or saving appears in the panel's note, with the details of an
 * error going to the log.
 */
#include "platform/share/desktop_share_sheet.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko::platform {

DesktopShareSheet::DesktopShareSheet(std::unique_ptr<Clipboard> clipboard, Environment env)
    : m_clipboard(std::move(clipboard)), m_env(std::move(env)) {}

Result<void> DesktopShareSheet::Bind() {
    Binder b(element());
    m_picture = b.Image("SharePicture");
    m_subject = b.Text("ShareSubjectText");
    m_text = b.Text("ShareMessageText");
    m_note = b.Text("ShareNoteText");
    m_copy = b.Button("ShareCopyTextButton");
    m_save = b.Button("ShareSavePictureButton");
    m_close = b.Button("ShareCloseButton");
    m_backdrop = b.Button("ShareBackdropButton");
    // Checked before the listeners are added, so a panel with a missing control gets none.
    if (auto bound = b.Finish("DesktopShareSheet"); !bound) return bound;
    m_copy->onClick.AddListener([this] { CopyText(); });
    m_save->onClick.AddListener([this] { SavePicture(); });
    m_close->onClick.AddListener([this] { Close(); });
    m_backdrop->onClick.AddListener([this] { Close(); });
    return {};
}

void DesktopShareSheet::Share(const ShareContent& content) {
    if (!m_subject) {
        LogError("share sheet: its panel is not bound, nothing is shown");
        return;
    }
    // Kept as a copy, because the buttons are pressed long after this call has returned.
    m_content = content;
    m_subject->text = content.subject;
    m_text->text = content.text;
    // Cleared first, so the picture of an earlier share does not stay when there is no file or it
    // cannot be decoded.
    m_picture->sprite = nullptr;
    const bool picture = !content.files.empty();
    if (picture) {
        if (ImageCodec* codec = scene().services().images) {
            if (auto decoded = codec->DecodeFile(content.files.front()))
                m_picture->sprite = Sprite::FromTexture(decoded.value(), content.files.front());
            else LogError("share sheet: " + decoded.error());
        }
    }
    m_picture->element().SetActive(m_picture->sprite != nullptr);
    // Depends on a file being there, not on its decoding: saving copies the bytes as they are.
    m_save->element().SetActive(picture);
    m_copy->element().SetActive(!content.text.empty());
    Note("");
    element().SetActive(true);
}

void DesktopShareSheet::CopyText() {
    if (auto copied = m_clipboard->SetText(m_content.text); !copied) {
        LogError("share sheet: " + copied.error());
        Note("Der Text konnte nicht kopiert werden.");
        return;
    }
    Note("Text kopiert.");
}

void DesktopShareSheet::SavePicture() {
    const std::optional<std::filesystem::path> folder = PicturesFolder(m_env);
    if (m_content.files.empty() || !folder) {
        Note("Das Bild konnte nicht gespeichert werden.");
        return;
    }
    const std::filesystem::path source(m_content.files.front());
    // Reads the file at the moment of the click, so it must still exist then. Only the first file
    // is saved.
    auto saved = SaveCopyInto(source, *folder, source.filename().string());
    if (!saved) {
        LogError("share sheet: " + saved.error());
        Note("Das Bild konnte nicht gespeichert werden.");
        return;
    }
    Log("share sheet: picture saved as " + saved.value().string());
    Note("Bild gespeichert: " + saved.value().string());
}

// Just hides the panel; the content stays until the next Share replaces it.
void DesktopShareSheet::Close() { element().SetActive(false); }

void DesktopShareSheet::Note(const std::string& text) {
    m_note->text = text;
    m_note->element().SetActive(!text.empty());
}

} // namespace zeko::platform
