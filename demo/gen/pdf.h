#pragma once
// Small text documents for the PDF lists, written as PDF 1.4 with the standard Helvetica fonts.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"

namespace zeko::demo {

struct DocumentRecipe {
    std::string title;
    std::string subtitle;
    std::vector<std::string> paragraphs;
    uint32_t accent = 0x164C73;
};

// The document's bytes; German text is written in WinAnsi encoding, which the standard fonts carry.
std::string BuildPdf(const DocumentRecipe& recipe);
Result<void> WritePdf(const DocumentRecipe& recipe, const std::filesystem::path& path);

} // namespace zeko::demo
