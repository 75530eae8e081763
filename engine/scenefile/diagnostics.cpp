#include "engine/scenefile/diagnostics.h"

namespace zeko::scenefile {

namespace {
// A broken file can produce one problem per element; past this many the rest adds nothing.
constexpr std::size_t kShownLines = 40;
}

void Diagnostics::Add(const Where& where, const std::string& message) {
    std::string line = where.file;
    if (where.line > 0) line += ":" + std::to_string(where.line);
    line += ": ";
    if (!where.path.empty()) line += where.path + ": ";
    m_lines.push_back(line + message);
}

std::string Diagnostics::Text() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size() && i < kShownLines; ++i) {
        if (i) out += '\n';
        out += m_lines[i];
    }
    if (m_lines.size() > kShownLines)
        out += "\n... and " + std::to_string(m_lines.size() - kShownLines) + " more problems";
    return out;
}

} // namespace zeko::scenefile
