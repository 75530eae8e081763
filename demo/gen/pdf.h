#pragma once
// Small text documents for the PDF lists, written as PDF 1.4 with the standard Helvetica fonts.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"

namespace zeko::demo {

struct PdfSpec {
    std::string title;
    std::string subtitle;
    std::vector<std::string> paragraphs;
    uint32_t accent = 0x164C73;
};

// The document's bytes; German text is written in WinAnsi encoding, which the standard fonts carry.
std::string BuildPdf(const PdfSpec& spec);
Result<void> WritePdf(const PdfSpec& spec, const std::filesystem::path& path);

} // namespace zeko::demo
