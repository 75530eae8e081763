// Names from the server as the store uses them: the path rule, the store's own names, and the
// address built from them. The rule must hold for what the server decodes, and encoding may never
// change what a piece decodes to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/address.h"
#include "common/confined_path.h"
#include "common/store_names.h"

namespace {

bool HasDotSegment(std::string_view path) {
    for (;;) {
        const auto slash = path.find('/');
        const auto segment = path.substr(0, slash);
        if (segment == "." || segment == "..") return true;
        if (slash == std::string_view::npos) return false;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view piece(reinterpret_cast<const char*>(data), size);
    const std::string encoded = zeko::PercentEncodePath(piece);
    if (zeko::PercentDecode(encoded) != zeko::PercentDecode(piece)) std::abort();
    for (unsigned char c : encoded)
        if (c <= 0x20 || c >= 0x7F || c == '?' || c == '#') std::abort();
    if (zeko::CheckRelativePath(piece)) {
        if (HasDotSegment(piece) || HasDotSegment(zeko::PercentDecode(piece))) std::abort();
        (void)zeko::CheckNotStoreFile(zeko::StoreRoot::Room, piece, zeko::StoreUse::Write);
        (void)zeko::CheckNotStoreFile(zeko::StoreRoot::Group, piece, zeko::StoreUse::Delete);
        if (!zeko::JoinStorePath(zeko::StoreRoot::Room, "/root/", piece, zeko::StoreUse::Write).ok() &&
            zeko::CheckNotStoreFile(zeko::StoreRoot::Room, piece, zeko::StoreUse::Write).ok())
            std::abort();
    }
    (void)zeko::CheckTargetId(piece);
    return 0;
}
