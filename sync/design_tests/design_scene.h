#pragma once
// A headless scene of the app's scene files with the sync controller and the controllers the
// design reaches into, for applying design records and reading back what they changed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/tests/temp_folder.h"
#include "engine/http.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"
#include "multiroom/panel_multi_app.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "sync/design_app_client.h"
#include "sync/prepare_target_features.h"
#include "testing/test_scene.h"

namespace zeko::designtest {

// Serves "file://" addresses from the disk at once ("404 Not Found" for a missing file) and
// remembers every address asked for; every other request fails like a lost connection.
class FileOnlyHttp final : public HttpClient {
public:
    HttpTransferPtr Post(const std::string& url, const FormFields&) override { return Fail(url); }
    HttpTransferPtr Get(const std::string& url) override;
    HttpTransferPtr Download(const std::string& url, const std::string&) override { return Fail(url); }
    void CancelAll() override {}
    void Pump() override {}
    void WaitForActivity(std::chrono::milliseconds) override {}
    int InFlight() const override { return 0; }

    std::vector<std::string> asked;

private:
    static HttpTransferPtr Fail(const std::string& url);
};

// Every switch on, every colour, label, font and picture set; the pictures exist in the design
// folder of DesignScene.
DesignApp FullDesign();

class DesignScene : public ::testing::Test {
protected:
    DesignScene();
    ~DesignScene() override;

    // Applies the record as the sync controller's DesignAppClient does.
    void Apply(const DesignApp& design);
    // Runs frames, so that started picture loads arrive.
    void Frames(int count);

    Element& E(std::string_view name);
    Image& I(std::string_view name);
    Text& T(std::string_view name);
    // The sprite's name: the built-in picture's name or the address it was loaded from.
    std::string SpriteOf(std::string_view imageName);
    std::string DesignUrl(const std::string& picture) const { return sync->DesignAppClientUrl + picture; }
    // Writes a file into the design folder.
    void PutDesignFile(const std::string& name, const std::string& bytes) const;

    testing::TempFolder data;
    // Pictures decode without pixels, named after their address (testing/size_only_codec.h).
    testscene::HeadlessServices services;
    FileOnlyHttp http;
    Scene scene{services.Get()};
    PrepareTargetFeatures* sync = nullptr;
    ModalWindow modalWindow;
    PanelMultiApp panelMultiApp;
    PersonTargetPanel personTargetPanel;
    DesignAppClientApplier applier;
    std::vector<std::string> errors;

private:
    int m_logSink = -1;
};

} // namespace zeko::designtest
