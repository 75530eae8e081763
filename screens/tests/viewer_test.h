#pragma once
// The viewer's test fixture: the app's own scene files (assets/scene/main.yaml) on a headless
// scene at the reference width (1440 × 2560 pixels, one layout unit a pixel), the main screen
// controller and the sync controller (tables and design only) wired as scene assembly wires them,
// recording doubles for the video controller, the web view and the share sheet, a temporary data
// folder, and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/string_table.h"
#include "common/tests/temp_folder.h"
#include "device/share_app.h"
#include "engine/headless_services.h"
#include "engine/scene.h"
#include "engine/share_sheet.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "engine/web_view.h"
#include "screens/modal_window.h"
#include "screens/tests/table_rows.h"
#include "testing/size_only_codec.h"
#include "screens/video_player_control.h"
#include "sync/prepare_target_features.h"

namespace zeko::viewertest {

class RecordingVideo final : public VideoPlayerControl {
public:
    bool videoPlays() const override { return plays; }
    void SetVideoPlays(bool p) override { plays = p; }
    void PauseVideo() override {
        ++pauses;
        plays = false;
    }
    void DefaultVideoPlayerGameObjects() override { ++resets; }
    void SetVideoURL(const std::string& url) override { videoUrl = url; }
    void SetCurrentVideoInt(int mode) override { this->mode = mode; }
    void PrepareVideoPlayerGameObjects() override { prepared.push_back(videoUrl); }
    bool plays = false;
    std::string videoUrl;
    int mode = -1;
    std::vector<std::string> prepared;
    int pauses = 0;
    int resets = 0;
};

class RecordingWebView final : public WebViewHost {
public:
    void Open(Element& view, const std::string& address) override {
        opened.push_back(address);
        // Whether the video was still playing when the view came up.
        playingWhenOpened.push_back(video && video->plays);
        views.push_back(&view);
    }
    void Close(Element& view) override { closed.push_back(&view); }
    const RecordingVideo* video = nullptr;
    std::vector<std::string> opened;
    std::vector<bool> playingWhenOpened;
    std::vector<Element*> views, closed;
};

class RecordingShareSheet final : public ShareSheet {
public:
    void Share(const ShareContent& content) override { shared.push_back(content); }
    std::vector<ShareContent> shared;
};

// Encodes a texture as a short text naming its size, so a test can read what was written.
class SizeNamingCodec final : public ImageCodec {
public:
    Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& b, std::string s) override {
        return inner.Decode(b, std::move(s));
    }
    Result<std::shared_ptr<Texture>> DecodeFile(const std::string& path) override { return inner.DecodeFile(path); }
    Result<std::vector<std::uint8_t>> EncodePng(const Texture& t) override {
        const std::string text = "PNG " + std::to_string(t.width) + "x" + std::to_string(t.height);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    testscene::SizeOnlyImageCodec inner;
};

class ViewerTest : public ::testing::Test {
public:
    static constexpr const char* kRoom = "/zekoContent/zeko-test.invalid/376_122/";

    ViewerTest();
    ~ViewerTest() override;

    void Frames(int count);
    Element& E(const std::string& name);
    template <class T>
    T& C(const std::string& name) {
        T* c = E(name).GetComponent<T>();
        if (!c) ADD_FAILURE() << name << " has no such component";
        static T none;
        return c ? *c : none;
    }
    bool Active(const std::string& name) { return E(name).activeSelf(); }
    // Pointer down and up at the centre of the element's screen rectangle, then a frame.
    void Tap(const std::string& name);

    std::string RoomRoot() const { return m_data.path() + kRoom; }
    void PutRoomFile(const std::string& relative, const std::string& bytes = "640 480");
    // The tables, then ReadyTargets and one frame: the main screen rebuilds on them.
    void Rebuild(StringTable targets, StringTable content);
    // Opens a target as a list would (back label given), and runs a frame.
    void Open(const std::string& id, const std::string& backLabel = "SliderHome");
    bool Logged(const std::string& part) const;

    testing::TempFolder m_data;
    HeadlessTextMeasurer m_text;
    HeadlessSpriteLibrary m_sprites;
    SizeNamingCodec m_codec;
    std::unique_ptr<Scene> scene;
    PrepareTargetFeatures* sync = nullptr;
    ModalWindow* modal = nullptr;
    ShareApp* share = nullptr;
    RecordingVideo video;
    RecordingWebView web;
    RecordingShareSheet sheet;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    int m_sink = 0;
};

using testrows::Record;
using testrows::TargetRow;

} // namespace zeko::viewertest
