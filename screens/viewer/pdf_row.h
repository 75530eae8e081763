#pragma once
// A row of a target's PDF list: a copy of the PDFPanelPrefab template with its title, icon and
// button bound by name, and the document's address.
#include <string>

#include "engine/component.h"
#include "engine/result.h"

namespace zeko {

class Button;
class Image;
class Text;

class PDFPanelPrefab final : public Component {
public:
    Text* PDFThumbnailTitle = nullptr;
    Button* PDFButton = nullptr;
    Image* PDFIcon = nullptr;
    std::string PDFURL;

    // Binds the row's children; every missing name in one error.
    Result<void> Bind();
    const char* Kind() const override { return "pdfPanelPrefab"; }
};

} // namespace zeko
