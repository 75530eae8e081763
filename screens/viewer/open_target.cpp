// Opening a target: the latch, the access-word gate, the favourite items, the feature
// preparations in their order, the feature bar and the kebab menu, the first panel and the
// navigation highlight. Every way into the viewer ends here.
#include "common/local_files.h"
#include "common/text_records.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "screens/favourites_file.h"
#include "screens/modal_window.h"
#include "screens/viewer/viewer_texts.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

// Matches the first column exactly, without trimming, and keeps the table's order, which callers
// that take the first matching row depend on. The pointers lead into *ContentControlsModal and
// hold only while that table is unchanged, so use them at once and do not store them. An unknown
// id gives an empty list.
std::vector<const StringRow*> ModalWindow::RowsOfTarget(const std::string& id) const {
    std::vector<const StringRow*> rows;
    for (const StringRow& row : *ContentControlsModal)
        if (Field(row, 0) == id) rows.push_back(&row);
    return rows;
}

// Search_Target is the latch: a call that finds it false does nothing, and a call that passes
// clears it, even when the id then matches no target. The id picks row h of the targets table, and
// h then picks the same target's entries in the parallel media lists.
void ModalWindow::OnTargetFoundModalWindow(const std::string& id) {
    if (!Search_Target) return;
    Search_Target = false;
    // A page tapped beside the open menu opens under it otherwise.
    CloseHamburgerMenu();
    Show(NavigationPanel, false);
    Log("OnTargetFoundModalWindow: " + id);
    // The confirmation of an access word belongs to the one open that follows it.
    const bool confirmed = boolConfirmPassword;
    // Cleared before the lookup, so an open that finds no target uses the confirmation up too.
    boolConfirmPassword = false;

    // A view into id, not a copy, so id has to stay alive and unchanged while the loop compares
    // against it.
    const std::string_view wanted = Trim(id);
    const StringTable& targets = *TargetsList;
    // The loop does not stop at a match: if two rows carry the same id, the later one is opened
    // over the first and intTargetNum ends on it.
    for (std::size_t h = 0; h < targets.size(); ++h) {
        if (Field(targets[h], 0) == wanted) {
            if (!confirmed) {
                for (const StringRow* row : RowsOfTarget(id)) {
                    // Only a row with a word in its third column guards the target; a blank word
                    // asks for nothing.
                    if (Field(*row, 6) != "TARGETSECRETWORD" || IsBlank(Field(*row, 2))) continue;
                    // The media lists can be shorter than the targets table, so a missing picture
                    // becomes null and a missing text an empty path.
                    const ImageLoaderPtr picture = h < WWWPreviewImage.size() ? WWWPreviewImage[h] : nullptr;
                    const std::string description = ReadViewerText(h < WWWPreviewText.size() ? WWWPreviewText[h] : "");
                    OpenTargetPasswordPanel(picture, Field(*row, 7), description, Field(*row, 2), id);
                    // Leaves before TargetNameFound and intTargetNum change, so they still
                    // describe the previously opened target while the word is asked for.
                    return;
                }
            }

            TargetNameFound = id;
            Search_Target = false;
            if (!strFlagBackButton.empty() && BackButton) {
                BackButton->onClick.RemoveAllListeners();
                Show(BackButton, true);
                // The label current at the click decides where back leads.
                BackButton->onClick.AddListener([this] { ReturnToPreviousList(strFlagBackButton); });
            }
            MarkFavourite(id);
            ShowTargetTitle(id);

            Show(ContentButtonsPanel, true);
            intTargetNum = int(h);
            // PrepareVideo adds the first film's handler to this button without removing older
            // ones; left in place, the previous target's film would open as well.
            if (Videobutton) Videobutton->onClick.RemoveAllListeners();
            sliderAudioARR.clear();
            ButtonPlayStopSoundARR.clear();
            sampleButtonSliderAudioARR.clear();
            // PrepareText only ever sets this to true, so without the reset a plain target opened
            // after a PDF target would show the PDF panel.
            DocumentPDF = false;

            const StringRow& target = targets[h];
            if (Field(target, intVisibilityPreview) == strActiv) PrepareText(int(h), id);
            if (Field(target, intVisibilityAudio) == strActiv) PrepareAudio(int(h));
            if (Field(target, intVisibilityVideo) == strActiv) PrepareVideo(int(h));
            PrepareGallery(int(h));

            LayOutFeatureBar(int(h));
            LayOutKebabMenu(id);
            // Comes after the preparations because it reads what they leave behind: the item
            // counts, DocumentPDF, and the first film's kind and display mode.
            ShowFirstPanel(int(h));
        }
        HighlightNavigation();
    }
    // ShowFirstPanel shows the preview panels but does not fit them to the picture, so the fit is
    // made here. The range test covers an index that no open has set yet or that no longer suits
    // the table.
    if (intTargetNum >= 0 && intTargetNum < int(targets.size())) {
        const StringRow& open = targets[intTargetNum];
        if (Field(open, intVisibilityPreview) == strActiv && Field(open, intFirstOpenControl) == strFirstOpenPreview)
            fixResponseContent("TEXT");
    }
}

// The text is emptied first, so a target without a "TARGET" row shows no title instead of the
// previous one's. With several such rows the first in table order wins.
void ModalWindow::ShowTargetTitle(const std::string& id) {
    if (!PreviewTitle) return;
    PreviewTitle->text.clear();
    for (const StringRow* row : RowsOfTarget(id))
        if (Field(*row, 6) == "TARGET") {
            PreviewTitle->text = Field(*row, 7);
            break;
        }
    // The exhibit's title in the room's title look, as the home page shows its titles.
    if (objPTF) {
        const DesignApp& design = objPTF->ControlDesignApp;
        ColourIfSet(PreviewTitle, design.HomeSliderTitleColor);
        if (!IsBlank(design.HomeSliderTitleFontFamily)) PreviewTitle->font = design.HomeSliderTitleFontFamily;
    }
}

void ModalWindow::MarkFavourite(const std::string& id) {
    // An unreadable file offers the add item; the add then refuses to replace what it cannot read.
    auto favourites = ReadFavouritesFile(FavouritesFile());
    if (!favourites) LogError("favourites: " + favourites.error());
    // Both items still hold handlers made for the previously opened target, so they are emptied
    // before either branch adds its own.
    if (KebabFavouriteButton) KebabFavouriteButton->onClick.RemoveAllListeners();
    if (KebabFavoriteButtonActiv) KebabFavoriteButtonActiv->onClick.RemoveAllListeners();
    const std::string_view wanted = Trim(id);
    if (favourites && IsFavouriteIn(*favourites, wanted)) {
        Show(KebabFavoriteButtonActiv, true);
        if (KebabFavoriteButtonActiv) KebabFavoriteButtonActiv->onClick.AddListener([this] { OpenMyFavouritesPanelFromBlue(); });
        Show(KebabButton, true);
        return;
    }
    Show(KebabButton, true);
    Show(KebabFavouriteButton, true);
    // One handler, so one tap adds the target once even when it has several "TARGET" records.
    for (const StringPair& row : TargetsListTargetsModal)
        if (Trim(row[0]) == wanted && KebabFavouriteButton) {
            // id and title are captured as copies because the tap comes long after this call and
            // its references have ended.
            KebabFavouriteButton->onClick.AddListener([this, id, title = row[1]] { AddMyFavourites(id, title); });
            break;
        }
}

// h must be a valid row of the targets table, as it is used without a test. A first-panel value
// that equals none of the four known ones opens nothing.
void ModalWindow::ShowFirstPanel(int h) {
    const std::string& first = Field((*TargetsList)[h], intFirstOpenControl);
    if (first == strFirstOpenVideo) {
        Show(AllVideoPanel, true);
        Show(VideobuttonActive, true);
        Show(VideoDescriptionPanel, true);
        Show(VideobuttonInactive, false);
        // Passes the first film's location with the kind and mode PrepareVideo stored for that
        // same film, so the panel opens just as a tap on the first row would open it.
        if (countVideoObject > 0 && h < int(WWWVideo.size()) && !WWWVideo[h].empty()) {
            showVideoPanel(0, WWWVideo[h][0][0], currentVideoINTFLAGFIRST, false, currentVideoINTFLAGFIRST2D3D);
        } else {
            showVideoPanelEmpty();
            Show(VideobuttonInactive, false);
            Show(Videobutton, true);
            Show(VideobuttonActive, true);
        }
    } else if (first == strFirstOpenAudio) {
        if (countAudiObject > 0) {
            Log("its going to showAudioPanel()");
            showAudioPanel();
        } else {
            showAudioPanelEmpty();
        }
    } else if (first == strFirstOpenPreview) {
        Show(AllPreviewPanel, true);
        // The PDF panel and the text panel exclude each other; DocumentPDF shows one and hides the
        // other.
        Show(PDFPanel, DocumentPDF);
        Show(TextPanel, !DocumentPDF);
        Show(TextbuttonInactive, false);
        Show(Textbutton, true);
        Show(TextbuttonActive, true);
    } else if (first == strFirstOpenGallery) {
        if (countGalleryObject > 0) showGalleryPanel();
        else showGalleryPanelEmpty();
    }
}

void ModalWindow::HighlightNavigation() {
    // The scan icon is switched off first and comes on again only for the label "Scan". A label
    // that is not listed lights no icon.
    ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
    const std::string& from = strFlagBackButton;
    if (from == "PersonalList") ShowPair(PersonImageActive, PersonImageInactive, true);
    else if (from == "FavoriteList") ShowPair(FavoritesButtonImageActive, FavoritesButtonImageInactive, true);
    else if (from == "RouteList" || from == "ThemeList" || from == "SliderHome") ShowPair(HomeButtonImageActive, HomeButtonImageInactive, true);
    else if (from == "Scan") ShowPair(ScanButtonImageActive, ScanButtonImageInactive, true);
}

} // namespace zeko
