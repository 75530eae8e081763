// The notification counter: how many news the server has published since the visitor last
// opened the notifications, shown on the group screen's bell.
#include <charconv>
#include <chrono>

#include "common/control_line.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "multiroom/panel_multi_app.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Holds one line, the Unix seconds of the last look. WriteFirstInstallFiles creates the same file
// by its literal name, so both names must change together.
constexpr const char* kLastLookFile = "TimeStampNotificationCount.txt";

} // namespace

// A missing or unreadable file sends an empty time; the request goes out all the same.
void PrepareTargetFeatures::CountNotification() {
    const std::string file = urlTargetPathRootInfoMultiRoom + kLastLookFile;
    std::string lastLook;
    if (FileExists(file)) {
        if (auto line = ReadFirstLine(file))
            lastLook = std::string(Trim(*line));
        else
            LogError(line.error());
    }
    StartTask(CountNotificationWWW(std::move(lastLook)));
}

Task<> PrepareTargetFeatures::CountNotificationWWW(std::string lastLook) {
    const FormFields form = {{"TimeStampNotificationCountLastTime", lastLook}, {"ARGrupeID", ARGrupeID}};
    auto answer = co_await m_requests.Post(urlGetfromServerCountNotifiction, form);
    if (answer->error()) {
        LogFailure("notification count", *answer);
        NoInternetPanelFunc();
        co_return;
    }
    // Kept in a local because body is only a view into it.
    const std::string text = AnswerText(*answer);
    const std::string_view body = Trim(text);
    int count = 0;
    const auto parsed = std::from_chars(body.data(), body.data() + body.size(), count);
    // The whole trimmed body must be one number that fits an int: "12" passes, "12a" stops before
    // the end and is refused, and an overflow sets ec. The old count stays in each refused case.
    if (body.empty() || parsed.ec != std::errc() || parsed.ptr != body.data() + body.size()) {
        LogError("notification count: '" + std::string(body.substr(0, 80)) + "' is no decimal number; the bell stays as it was");
        co_return;
    }
    intCountNotification = count;
    if (m_with.panelMultiApp) m_with.panelMultiApp->HandleBellImages();
}

// Moves the last look to the device's current time, which the next CountNotification sends. The
// counter drops to zero even if the write fails; the next count then still starts from the older
// time. The bell is not redrawn here.
void PrepareTargetFeatures::ResetCountNotification() {
    using namespace std::chrono;
    const std::string now = std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    const std::string file = urlTargetPathRootInfoMultiRoom + kLastLookFile;
    if (auto written = WriteLineFile(file, now); !written) LogError("cannot write " + file + ": " + written.error());
    intCountNotification = 0;
}

} // namespace zeko
