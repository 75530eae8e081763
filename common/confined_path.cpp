#include "common/confined_path.h"

#include "common/address.h"

namespace zeko {

namespace {

// The path as it may appear in a log line: control bytes shown as '?'.
std::string Printable(std::string_view path) {
    std::string shown;
    for (char c : path) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return shown;
}

}  // namespace

Error RefusedPath(std::string_view path, std::string_view why) {
    return Error{"refused path \"" + Printable(path) + "\": " + std::string(why)};
}

namespace {

// The rule on one form of the path: as stored, or as the server reads it from an address.
const char* Violation(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return "holds a NUL byte";
    if (path.find('\\') != std::string_view::npos) return "holds a backslash";
    for (;;) {
        const auto slash = path.find('/');
        const auto segment = path.substr(0, slash);
        if (segment == "." || segment == "..") return "has a \".\" or \"..\" segment";
        if (slash == std::string_view::npos) return nullptr;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

Result<void> CheckRelativePath(std::string_view path) {
    if (path.empty()) return RefusedPath(path, "empty");
    if (path.front() == '/') return RefusedPath(path, "absolute");
    if (const char* why = Violation(path)) return RefusedPath(path, why);
    // Addresses keep valid escapes as sent, so "%2e%2e" would reach the server as "..".
    if (path.find('%') != std::string_view::npos)
        if (const char* why = Violation(PercentDecode(path))) return RefusedPath(path, std::string(why) + " once decoded");
    return {};
}

Result<void> CheckNameSegment(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return RefusedPath(name, "a name may not hold '/'");
    return CheckRelativePath(name);
}

Result<std::string> JoinConfined(std::string_view root, std::string_view path) {
    if (auto checked = CheckRelativePath(path); !checked) return Error{checked.error()};
    std::string joined(root);
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += path;
    return joined;
}

} // namespace zeko
