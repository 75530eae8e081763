// The audio feature: the picture, the summary and one row per sound (play button, title, slider,
// loading bar, time label); the rows go to the sound playback, which plays them. The empty panel.
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/sound_rows_control.h"
#include "screens/viewer/viewer_texts.h"

namespace zeko {

using namespace screens;

namespace {

constexpr float kAudioRowPitch = 348;
constexpr float kAudioRowX = -717;
constexpr const char* kSoundsSoon = "Die Audioinhalte erscheinen demnächst.";

// The title file lies beside the sound: "TITLE" before the file name, ".txt" for ".mp3".
std::string TitlePath(const std::string& textPath) {
    const std::size_t slash = textPath.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string path = textPath.substr(0, start) + "TITLE" + textPath.substr(start);
    if (const std::size_t mp3 = path.rfind(".mp3"); mp3 != std::string::npos) path.replace(mp3, 4, ".txt");
    return path;
}


}  // namespace

void ModalWindow::PrepareAudio(int h) {
    // The white background lives in the list once a target with sounds has opened; it stays.
    if (AudioListContent)
        for (int i = AudioListContent->ChildCount() - 1; i >= 0; --i)
            if (AudioListContent->GetChild(i) != AudioListContentWhiteImage) scene().Destroy(AudioListContent->GetChild(i));
    countAudiObject = 0;
    tmpYAudioListContent = 3;
    SetHeight(AudioListContent, 3);

    static const std::vector<StringPair> none;
    const std::vector<StringPair>& sounds = h >= 0 && h < int(WWWAudio.size()) ? WWWAudio[h] : none;
    const int n = int(sounds.size());
    tmpYAudioListContent += kAudioRowPitch * float(n);
    countAudiObject = n;
    SetHeight(AudioListContent, tmpYAudioListContent);

    const std::string summary = ReadViewerText(h < int(WWWAudioSumDescriptionText.size()) ? WWWAudioSumDescriptionText[h] : "");
    Show(DDImgAudioDscPanel, !summary.empty());
    if (AudioTextDescription) AudioTextDescription->text = summary;

    const float aspect = ShowPicture(AudioImage ? AudioImage->GetComponent<Image>() : nullptr,
                                     h < int(WWWAudioImage.size()) ? WWWAudioImage[h] : nullptr);
    if (ARFAudioImage) ARFAudioImage->aspectRatio = aspect;

    sliderAudioARR.assign(n, nullptr);
    ButtonPlayStopSoundARR.assign(n, nullptr);
    sampleButtonSliderAudioARR.assign(n, nullptr);
    if (DescriptionOfEachAudio) DescriptionOfEachAudio->text.clear();
    Show(ImgDescOfEachAudio, false);
    // No sound chosen yet: no description, and no empty band for it over the picture.
    if (Image* band = OneAudioDescription ? OneAudioDescription->element().GetComponent<Image>() : nullptr) band->enabled = false;
    j = 0;

    // One row's room more than the rows, so the last scrolls clear of the feature bar.
    SetHeight(AudioListContent, tmpYAudioListContent + kAudioRowPitch);
    if (AudioListContentWhiteImage && AudioListContent) {
        AudioListContentWhiteImage->SetParent(AudioListContent);
        AudioListContentWhiteImage->rt.anchoredPosition = {0, 0};
        Show(AudioListContentWhiteImage, true);
    }

    const Element* rowTemplate = scene().Template("AudioSliderPanelMW");
    if (n > 0 && (!AudioListContent || !rowTemplate)) {
        LogError("the scene has no AudioListContent or template AudioSliderPanelMW");
        if (objSound) objSound->TakeRows({});
        return;
    }
    float y = 0;
    for (int k = 0; k < n; ++k) {
        Element* row = scene().Instantiate(*rowTemplate, AudioListContent);
        // Named by their place in the list, as the other lists' rows, so a script can reach each.
        row->SetName(std::to_string(k));
        row->SetLocalPosition({kAudioRowX, y, 0});
        row->rt.localScale = {1, 1, 1};
        sampleButtonSliderAudioARR[k] = row;
        sliderAudioARR[k] = row->Find("sliderAudio");
        ButtonPlayStopSoundARR[k] = row->Find("AudioPlayButton");

        const std::string source = sounds[k][0];
        const std::string textPath = sounds[k][1] == "0" ? sounds[k][0] : sounds[k][1];
        if (Button* button = ButtonPlayStopSoundARR[k] ? ButtonPlayStopSoundARR[k]->GetComponent<Button>() : nullptr)
            button->onClick.AddListener([this, k, source, textPath] {
                if (objSound) objSound->PressRow(k, source, textPath);
            });
        if (Element* title = row->Find("AudioText"))
            if (Text* text = title->GetComponent<Text>()) text->text = ReadViewerText(TitlePath(textPath));
        y -= kAudioRowPitch;
    }
    if (objSound) objSound->TakeRows(sampleButtonSliderAudioARR);
}

void ModalWindow::showAudioPanel() {
    ReadyForOpening();
    Show(AllAudioPanel, true);
    Show(AudioDescriptionPanel, true);
    ShowPair(AudiobuttonActive, AudiobuttonInactive, true);
    fixResponseContent("AUDIO");
    ResetOneVideoDescription();
}

void ModalWindow::showAudioPanelEmpty() {
    ReadyForOpening();
    Show(AudioDescriptionPanel, true);
    ShowPair(AudiobuttonActive, AudiobuttonInactive, true);
    Show(AllAudioPanel, true);
    if (AudioTextDescription) AudioTextDescription->text = kSoundsSoon;
    if (ARFAudioImage && ARFAudioImage->aspectRatio < 1) SetBottomEdge(AllAudioPanel, 1210);
    else if (AllAudioPanel && AudioImage) SetBottomEdge(AllAudioPanel, AllAudioPanel->rt.offsetMin().y - AudioImage->rt.sizeDelta.y);
    SetTopEdge(AudioDescriptionPanel, -(Height(AllAudioPanel) + 200));
}

} // namespace zeko
