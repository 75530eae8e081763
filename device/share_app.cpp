/*
 * Turns the built-in picture into a PNG file and passes its path to the share sheet with a subject
 * and text. ClickShare goes through ShareWithText, which starts a coroutine that looks up the
 * picture, encodes it, writes it and only then calls the sheet.
 */
#include "device/share_app.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace zeko {

namespace {

// The whole file or nothing: written beside its place and renamed over an earlier one.
bool WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // An error here goes unchecked: the stream then cannot open, and the flush test below returns
    // false.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing brings buffered write errors to light before the rename.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

void ShareApp::ClickShare() { ShareWithText(kText); }

void ShareApp::ShareWithText(std::string text) { StartTask(LoadImageAndShare(std::move(text))); }

std::string ShareApp::SharedFilePath() const {
    return (std::filesystem::path(scene().application().temporaryCachePath) / kFileName).string();
}

Task<> ShareApp::LoadImageAndShare(std::string text) {
    SpriteLibrary* sprites = scene().services().sprites;
    ImageCodec* codec = scene().services().images;
    // Held as a shared pointer, so the picture outlives the wait for the next frame.
    std::shared_ptr<Sprite> picture = sprites && sprites->Has(kPicture) ? sprites->Get(kPicture) : nullptr;
    co_await NextFrame();
    if (!picture || !picture->texture || !codec) {
        LogError("share: the built-in picture ZEKOApp cannot be read");
        co_return;
    }
    auto png = codec->EncodePng(*picture->texture);
    if (!png) {
        LogError("share: " + png.error());
        co_return;
    }
    const std::string path = SharedFilePath();
    if (scene().application().temporaryCachePath.empty() || !WriteWhole(path, png.value())) {
        LogError("share: cannot write " + path);
        co_return;
    }
    // Checked last, so the file is written even when there is no sheet.
    if (!sheet) {
        Log("share: no share sheet in this scene");
        co_return;
    }
    sheet->Share({{path}, kSubject, std::move(text)});
}

} // namespace zeko
