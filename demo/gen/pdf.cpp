/*
 * Builds a PDF in memory from a recipe's title, subtitle and paragraphs, then writes the bytes to
 * disk. Paragraph text is converted to single-byte characters, wrapped and escaped, in that order,
 * because wrapping counts bytes and must not count the added backslashes. Lines collect in one
 * content stream per page, and the finished pages become numbered objects. Object numbers and byte
 * offsets have to agree with the references and the cross-reference table, so both follow the
 * order in which objects are added.
 */
#include "pdf.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zeko::demo {

namespace {

// UTF-8 to Windows-1252, which PDF's WinAnsiEncoding is; other characters become '?'.
std::string ToWinAnsi(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        int len = 1;
        // The lead byte gives the length and the first bits. For the euro sign, E2 82 AC, cp
        // starts as 2, becomes 0x82 and then 0x20AC, which is written as the byte 0x80.
        if (c >= 0xF0) { cp = c & 0x07; len = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
        for (int k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) out += static_cast<char>(cp);
        else if (cp == 0x20AC) out += '\x80';
        else if (cp == 0x201E) out += '\x84';
        else if (cp == 0x2013) out += '\x96';
        else if (cp == 0x2014) out += '\x97';
        else if (cp == 0x201C) out += '\x93';
        else if (cp == 0x201D) out += '\x94';
        else if (cp == 0x2019) out += '\x92';
        else if (cp == 0x2018) out += '\x91';
        else out += '?';
    }
    return out;
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Greedy wrapping by an average Helvetica glyph width of about half the font size.
std::vector<std::string> Wrap(const std::string& text, size_t maxChars)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        // The 1 counts the space before the word. A word longer than maxChars is not split and
        // gets a line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > maxChars) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string Rgb(uint32_t hex)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f", ((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0);
    return buf;
}

} // namespace

std::string BuildPdf(const DocumentRecipe& recipe)
{
    const float left = 64, bottom = 72;
    const float size = 11, leading = 16;
    std::vector<std::string> pages;
    std::string content;
    float y = 0;
    // Stores the current page, if there is one, and starts the next with a coloured band that ends
    // at the page top: 722 + 120 and 800 + 42 both make 842. y then moves below the band, to the
    // first body line.
    auto newPage = [&](bool first) {
        if (!content.empty())
            pages.push_back(content);
        content = "q " + Rgb(recipe.accent) + " rg 0 " + std::to_string(first ? 722 : 800) + " 595 " +
                  std::to_string(first ? 120 : 42) + " re f Q\n";
        y = first ? 680 : 760;
        if (first) {
            content += "BT /F2 24 Tf 1 1 1 rg " + std::to_string(left) + " 772 Td (" + Escape(ToWinAnsi(recipe.title)) + ") Tj ET\n";
            content += "BT /F1 12 Tf 1 1 1 rg " + std::to_string(left) + " 745 Td (" + Escape(ToWinAnsi(recipe.subtitle)) + ") Tj ET\n";
        }
    };
    newPage(true);
    for (const std::string& paragraph : recipe.paragraphs) {
        for (const std::string& line : Wrap(ToWinAnsi(paragraph), 86)) {
            if (y < bottom)
                newPage(false);
            content += "BT /F1 " + std::to_string(static_cast<int>(size)) + " Tf 0.15 0.15 0.15 rg " + std::to_string(left) + " " +
                       std::to_string(y) + " Td (" + Escape(line) + ") Tj ET\n";
            y -= leading;
        }
        y -= leading * 0.6f;
    }
    // The last page is still open here. The first newPage call has already put a band into
    // content, so a recipe without paragraphs still gives one page.
    pages.push_back(content);

    // Objects: 1 catalog, 2 page tree, 3 and 4 fonts, 5 info, then a page and its content per page.
    std::vector<std::string> objects;
    std::string kids;
    // Five fixed objects come first, so page i gets number 6 + 2i and its content 7 + 2i; the
    // third page is 10 with content 11. The pushes below must keep this order.
    for (size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(6 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Title (" + Escape(ToWinAnsi(recipe.title)) + ") /Producer (zeko-demo-gen) >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                          std::to_string(7 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" + pages[i] + "endstream");
    }
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes, because readers find entries by position: 10
        // digits, a space, 5 digits, a space, the letter, and a space with the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

Result<void> WritePdf(const DocumentRecipe& recipe, const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode prevents newline translation, which would shift the recorded offsets. If the
    // folder could not be created, opening fails here and the check after the write reports it.
    std::ofstream file(path, std::ios::binary);
    std::string bytes = BuildPdf(recipe);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        return Error{"cannot write " + path.string()};
    return {};
}

} // namespace zeko::demo
