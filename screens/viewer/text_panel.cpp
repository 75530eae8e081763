// The text feature: the preview picture with its aspect, the description (or its empty-state
// text), and for a PDF target the collapsible intro above a list of document rows; and the text
// panel's button.
#include "common/address.h"
#include "common/local_files.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/viewer/viewer_texts.h"
#include "screens/screen_helpers.h"
#include "screens/viewer/pdf_row.h"

namespace zeko {

using namespace screens;

namespace {

// The step down from one row to the next: without an intro, three rows sit at y -3, -351 and -699.
constexpr float kPdfRowPitch = 348;
constexpr float kPdfRowX = -717;
constexpr const char* kTextsSoon = "Die Textinhalte erscheinen demnächst.";
// The description ends with room to scroll its last line above the feature bar.
constexpr const char* kTextTail = "\n\n\n\n\n";

}  // namespace

// PrepareText logs a failed bind and goes on using the row, so the title and the button are tested
// for null there before use.
Result<void> PDFPanelPrefab::Bind() {
    Binder b(element());
    PDFThumbnailTitle = b.Text("PDFThumbnailTitle");
    PDFButton = b.Button("PDFButton");
    PDFIcon = b.Image("PDFIcon");
    return b.Finish("PDFPanelPrefab");
}

// DocumentPDF must be false on entry, since this method can only turn it on. A plain target is
// done after the picture and description; a PDF target goes on to rebuild the document list.
void ModalWindow::PrepareText(int h, const std::string& id) {
    const std::vector<const StringRow*> rows = RowsOfTarget(id);
    // The meaning of a column depends on the row's type: column 12 is the PDF mark in a "TARGET"
    // row but the document's title in a "PDF" row.
    for (const StringRow* row : rows)
        if (Field(*row, 6) == "TARGET" && Field(*row, 12) == "1") {
            DocumentPDF = true;
            break;
        }
    const float aspect = ShowPicture(PreviewImage, h < int(WWWPreviewImage.size()) ? WWWPreviewImage[h] : nullptr);
    // fixResponseContent("TEXT") later reads this aspect to choose between the portrait and the
    // landscape fit.
    if (ARFPreviewImage) ARFPreviewImage->aspectRatio = aspect;

    // Trimmed before the test, so a text of blanks alone counts as empty and gets the notice.
    const std::string t(Trim(ReadViewerText(h < int(WWWPreviewText.size()) ? WWWPreviewText[h] : "")));
    if (TextDescriptionPreview) TextDescriptionPreview->text = t.empty() ? std::string(kTextsSoon) : t + kTextTail;
    if (!DocumentPDF) return;

    // The first row's y: -3 when no intro stands above the list, -90 when the intro needs room.
    float y = -3;
    if (t.empty()) {
        Show(PDFDescriptionScroll, false);
    } else {
        if (PDFListScrollbar) {
            PDFListScrollbar->rt.SetOffsetMin({1425, 0});
            PDFListScrollbar->rt.SetOffsetMax({-5, -90});
        }
        Show(PDFDescriptionScroll, true);
        if (PDFTextDescription) PDFTextDescription->text = t + kTextTail;
        y = -90;
    }

    // Runs from the last child to the first, so the remaining indexes stay right whether a child
    // leaves the list at once or later.
    if (PDFListContent)
        for (int i = PDFListContent->ChildCount() - 1; i >= 0; --i) scene().Destroy(PDFListContent->GetChild(i));
    countPDFObject = 0;
    tmpYPDFListContent = 3;
    if (PDFListContent) PDFListContent->rt.sizeDelta = {0, tmpYPDFListContent};
    j = 0;
    std::vector<const StringRow*> documents;
    for (const StringRow* row : rows)
        if (Field(*row, 6) == "PDF") {
            documents.push_back(row);
            ++j;
            ++countPDFObject;
            tmpYPDFListContent += kPdfRowPitch;
        }
    // The extra 351 makes room for the spacer below the rows: two documents give 3 + 2 * 348 + 351
    // = 1050.
    if (PDFListContent) PDFListContent->rt.sizeDelta = {0, tmpYPDFListContent + 351};

    const Element* rowTemplate = scene().Template("PDFPanelPrefab");
    const Element* spaceTemplate = scene().Template("PDFSpacePrefab");
    // Missing templates are reported only when there are documents to show.
    if (!PDFListContent || documents.empty()) return;
    if (!rowTemplate || !spaceTemplate) {
        LogError("the scene has no template PDFPanelPrefab or PDFSpacePrefab");
        return;
    }
    for (const StringRow* document : documents) {
        Element* element = scene().Instantiate(*rowTemplate, PDFListContent);
        element->SetLocalPosition({kPdfRowX, y, 0});
        element->rt.localScale = {1, 1, 1};
        auto* pdf = element->AddComponent<PDFPanelPrefab>();
        if (auto bound = pdf->Bind(); !bound) LogError(bound.error());
        if (pdf->PDFThumbnailTitle) pdf->PDFThumbnailTitle->text = Field(*document, 12);
        pdf->PDFURL = AddressInFolder(urlServerSite, Field(*document, 3));
        // The handler owns a copy of the address, so it does not reach into the row component.
        if (pdf->PDFButton) pdf->PDFButton->onClick.AddListener([this, url = pdf->PDFURL] { OpenLink(url); });
        y -= kPdfRowPitch;
    }
    Element* spacer = scene().Instantiate(*spaceTemplate, PDFListContent);
    // y has already moved one pitch past the last document, so the spacer lies directly below it.
    spacer->SetLocalPosition({kPdfRowX, y, 0});
}

void ModalWindow::showTextPanel() {
    ReadyForOpening();
    Show(PDFPanel, DocumentPDF);
    Show(TextPanel, !DocumentPDF);
    Show(AllPreviewPanel, true);
    Show(TextbuttonActive, true);
    Show(TextbuttonInactive, false);
    // The fit comes after DocumentPDF has chosen the panel, because it places that same panel as
    // the description below the picture.
    fixResponseContent("TEXT");
    // Back to y 0, so a position left from earlier reading does not carry over.
    if (TextDescriptionPreview) TextDescriptionPreview->element().rt.anchoredPosition = {21.919f, 0};
    ResetOneVideoDescription();
    ResetOneAudioDescription();
}

} // namespace zeko
