#pragma once
// Opens http, https and mailto addresses with the desktop's handler (xdg-open).
#include <string>
#include <vector>

#include "engine/services.h"

namespace zeko::platform {

enum class UrlOpenMode {
    Launch,   // start the handler
    DryRun,   // headless runs and tests: only log what would be opened
};

class XdgUrlOpener : public UrlOpener {
public:
    explicit XdgUrlOpener(UrlOpenMode mode, std::string program = "xdg-open");

    // True when the address was accepted and handed on (or, in a dry run, would have been).
    // Any other address is logged and ignored.
    bool Open(std::string_view address) override;

    // Accepted addresses in order, also in a dry run.
    const std::vector<std::string>& opened() const { return m_opened; }

private:
    bool Launch(const std::string& address);

    UrlOpenMode m_mode;
    std::string m_program;
    std::vector<std::string> m_opened;
};

} // namespace zeko::platform
