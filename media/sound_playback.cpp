/*
 * Runs the sound rows of the audio panel, where a press loads, starts, pauses or switches a sound.
 * PressRow starts a PlaySound task for the row; the task may wait in FetchSound for a download and
 * then drives the row's audio source. Whether a sound plays is kept in the modal window's
 * sound_plays, while current_sound names the row whose press last ran to its end. SetRows must
 * come before a press can act, since rows, task handles and load flags are parallel vectors
 * sharing one index. Player errors come back through OnSoundError, which resets the row.
 */
#include "media/sound_playback.h"

#include "common/local_files.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll.h"
#include "media/audio_slider_panel.h"
#include "media/sound_cache.h"
#include "screens/modal_window.h"

namespace zeko {
namespace {

constexpr float kProgressStep = 0.1f;

// A download that the task's end leaves unfinished (the task was stopped) is cancelled, which
// removes its temporary file.
struct CancelUnfinished {
    HttpTransferPtr transfer;
    ~CancelUnfinished() {
        if (transfer && !transfer->done()) transfer->Cancel();
    }
};

// The text lies beside the sound: "x/01.mp3" gives "x/01.txt". The last ".mp3" is the one
// replaced, and a path without it comes back unchanged.
std::string DescriptionPath(std::string textPath) {
    if (auto at = textPath.rfind(".mp3"); at != std::string::npos) textPath.replace(at, 4, ".txt");
    return textPath;
}

} // namespace

SoundPlayback::SoundPlayback(MediaService* media, HttpClient* http, std::string cacheFolder)
    : m_media(media), m_http(http), m_cacheFolder(std::move(cacheFolder)) {}

void SoundPlayback::Start() {
    if (auto* sprites = scene().services().sprites) {
        if (!butt_playsound_sprite) butt_playsound_sprite = sprites->Get("Play");
        if (!butt_pausesound_sprite) butt_pausesound_sprite = sprites->Get("Pause");
        if (!butt_loadsound_sprite) butt_loadsound_sprite = sprites->Get("Spinner");
    }
}

bool SoundPlayback::SoundPlays() const { return objMW && objMW->sound_plays; }

void SoundPlayback::SetSoundPlays(bool plays) {
    if (objMW) objMW->sound_plays = plays;
}

void SoundPlayback::ShowPicture(AudioSliderPanel* row, const std::shared_ptr<Sprite>& picture) {
    if (row && row->AudioButtonPicture) row->AudioButtonPicture->sprite = picture;
}

void SoundPlayback::SetRows(std::vector<AudioSliderPanel*> rows) {
    // The old rows are still in the vector here, so the stop reaches them. Their tasks end next,
    // because they hold plain pointers to those rows and would go on using them after the switch.
    StopAllSounds();
    for (TaskHandle& t : ThreadPlaySound) StopTask(t);
    if (objMW) objMW->currentSound = {};
    sampleButtonSliderAudioARR = std::move(rows);
    for (AudioSliderPanel* row : sampleButtonSliderAudioARR) {
        if (MediaPlayer* player = row->soundTarget ? row->soundTarget->player() : nullptr)
            player->errorReceived.AddListener([this, row](MediaPlayer&, const std::string&) { OnSoundError(row); });
    }
    ThreadPlaySound.assign(sampleButtonSliderAudioARR.size(), {});
    ThreadPlaySoundFlagPlay.assign(sampleButtonSliderAudioARR.size(), 0);
    current_sound = 0;
}

void SoundPlayback::TakeRows(const std::vector<Element*>& elements) {
    std::vector<AudioSliderPanel*> rows;
    for (Element* element : elements) {
        if (!element) continue;
        auto* row = element->AddComponent<AudioSliderPanel>();
        // Bind creates the audio source even when it reports an error, so a logged row still joins
        // the list with a soundTarget; its elements may be null.
        if (auto bound = row->Bind(m_media); !bound) LogError(bound.error());
        if (row->sliderAudio) row->sliderAudio->onValueChanged.AddListener([row](float) { row->SliderMoved(); });
        rows.push_back(row);
    }
    SetRows(std::move(rows));
}

void SoundPlayback::PressRow(int index, const std::string& source, const std::string& textPath) {
    if (index < 0 || index >= int(ThreadPlaySound.size())) return;
    // A row loads its sound once at a time: pressing it again while it loads starts the load anew.
    StopTask(ThreadPlaySound[index]);
    ThreadPlaySound[index] = StartTask(PlaySound(source, textPath, index));
}

void SoundPlayback::StopAllSounds() {
    if (!SoundPlays()) return;
    SetSoundPlays(false);
    for (AudioSliderPanel* row : sampleButtonSliderAudioARR) {
        ShowPicture(row, butt_playsound_sprite);
        if (row->soundTarget) row->soundTarget->Stop();
    }
}

void SoundPlayback::OnSoundError(AudioSliderPanel* row) {
    ShowPicture(row, butt_playsound_sprite);
    if (row->AudioCurrentTimeText) row->AudioCurrentTimeText->text = kCannotPlay;
    row->soundTarget->ClearClip();
    // An error from a row other than the current one must not clear the shared playing state,
    // which belongs to another sound.
    const bool current = current_sound >= 0 && current_sound < int(sampleButtonSliderAudioARR.size()) &&
                         sampleButtonSliderAudioARR[current_sound] == row;
    if (current && SoundPlays()) {
        SetSoundPlays(false);
        if (objMW) objMW->currentSound = {};
    }
}

void SoundPlayback::FollowRow(AudioSliderPanel* row) {
    if (!objMW) return;
    // The callbacks keep this raw pointer, so currentSound must be emptied before the row goes
    // away; SetRows does that before it takes new rows.
    AudioSource* source = row->soundTarget.get();
    objMW->currentSound = {row->sliderAudio, row->AudioButtonPicture, butt_playsound_sprite,
                           [source] { return source->time(); }, [source] { return source->length(); }};
}

Task<std::string> SoundPlayback::FetchSound(std::string source, AudioSliderPanel* row) {
    if (!IsServerAddress(source)) co_return LocalSoundPath(source);
    const std::string path = SoundCachePath(m_cacheFolder, source);
    // Only complete downloads are renamed into place, so a file there is a whole sound.
    if (FileExists(path)) co_return path;
    if (!m_http) {
        LogError("PlaySound: no HTTP client for " + source);
        co_return std::string();
    }
    // The guard lives in the coroutine's frame, so stopping the task at the co_await below
    // destroys the guard and cancels the download.
    CancelUnfinished guard{m_http->Download(source, path)};
    HttpTransferPtr transfer = guard.transfer;
    while (!transfer->done()) {
        const float next = scene().time() + kProgressStep;
        // A named condition: g++ 12 destroys a lambda that owns a shared_ptr twice when it is a
        // temporary inside the co_await expression.
        WaitCondition step = WaitUntil([transfer, next, this] { return transfer->done() || scene().time() >= next; });
        co_await step;
        const HttpProgress p = transfer->progress();
        // Without a positive total there is no fraction to show, and the bar stays as it is. 250
        // of 1000 bytes give 0.25 * 524 = 131 units.
        if (!transfer->done() && p.total > 0) row->SetLoadBarWidth(float(p.received) / float(p.total) * AudioSliderPanel::kLoadBarFull);
    }
    if (transfer->error()) {
        LogError("PlaySound: " + source + ": " + transfer->errorText());
        co_return std::string();
    }
    co_return path;
}

Task<> SoundPlayback::PlaySound(std::string source, std::string textPath, int index) {
    if (index < 0 || index >= int(sampleButtonSliderAudioARR.size())) co_return;
    AudioSliderPanel* row = sampleButtonSliderAudioARR[index];

    // 1. Another row still loading gives up its load.
    for (int i = 0; i < int(sampleButtonSliderAudioARR.size()); ++i) {
        AudioSliderPanel* other = sampleButtonSliderAudioARR[i];
        // A flag of 1 with no clip marks a pressed row that has not got its sound; a row with a
        // clip has no load to give up and keeps its bar.
        if (i == index || ThreadPlaySoundFlagPlay[i] != 1 || other->soundTarget->hasClip()) continue;
        StopTask(ThreadPlaySound[i]);
        ShowPicture(other, butt_playsound_sprite);
        other->SetLoadBarWidth(AudioSliderPanel::kLoadBarEmpty);
        ThreadPlaySoundFlagPlay[i] = 0;
    }
    ThreadPlaySoundFlagPlay[index] = 1;

    // 2. The sound's description.
    if (objMW) {
        if (objMW->DescriptionOfEachAudio) objMW->DescriptionOfEachAudio->text.clear();
        // A description that cannot be read counts as empty, which hides its image and band below.
        auto text = ReadText(DescriptionPath(textPath));
        const std::string description = text ? *text : std::string();
        if (objMW->ImgDescOfEachAudio) objMW->ImgDescOfEachAudio->SetActive(!description.empty());
        if (objMW->DescriptionOfEachAudio) objMW->DescriptionOfEachAudio->text = description;
        // The band behind the text shows with its text only, not as an empty strip over the picture.
        if (Image* band = objMW->OneAudioDescription ? objMW->OneAudioDescription->element().GetComponent<Image>() : nullptr)
            band->enabled = !description.empty();
    }

    // This task sets current_sound as its last step, so here it still names the row chosen before.
    // With row 2 playing, a press on 2 pauses it and a press on 0 takes the other branch.
    if (SoundPlays() && current_sound == index) {
        // 3. The playing row pauses.
        row->soundTarget->Pause();
        // Clearing the flag also keeps step 7 from starting the sound again.
        SetSoundPlays(false);
        for (AudioSliderPanel* r : sampleButtonSliderAudioARR) ShowPicture(r, butt_playsound_sprite);
    } else {
        // 4. Another row playing stops.
        if (SoundPlays() && current_sound >= 0 && current_sound < int(sampleButtonSliderAudioARR.size())) {
            AudioSource* playing = sampleButtonSliderAudioARR[current_sound]->soundTarget.get();
            playing->Pause();
            playing->Stop();
        }
        // 5. Load this row's sound when it has none, then start it.
        if (!row->soundTarget->hasClip()) {
            ShowPicture(row, butt_loadsound_sprite);
            // A cached or local sound comes back without waiting for a transfer. A download
            // suspends this task over several frames, during which a second press or SetRows can
            // end it here, before the clip is set.
            std::string path = co_await FetchSound(source, row);
            if (path.empty()) co_return;
            clipTarget = path;
            row->SetLoadBarWidth(AudioSliderPanel::kLoadBarFull);
            row->soundTarget->SetClip(path);
        }
        row->soundTarget->loop = false;
        row->soundTarget->playOnAwake = false;
        // Without a modal window the flag below cannot be stored and step 7 is skipped, so this
        // call is then the one that starts the sound.
        row->soundTarget->Play();
        SetSoundPlays(true);
    }

    // 6. The audio panel and the video panel never show together.
    if (objMW && objMW->AllAudioPanel && objMW->AllVideoPanel) objMW->AllVideoPanel->SetActive(false);

    // 7. The chosen sound starts from its beginning, alone.
    if (SoundPlays()) {
        for (AudioSliderPanel* r : sampleButtonSliderAudioARR) {
            ShowPicture(r, butt_playsound_sprite);
            // The chosen row is rewound too, so a press after a pause starts it from 0 and not
            // from where it paused.
            r->soundTarget->Stop();
        }
        ShowPicture(row, butt_pausesound_sprite);
        row->soundTarget->Play();
        FollowRow(row);
    }
    // 8.
    current_sound = index;
}

void SoundPlayback::DescribeState(StateWriter& out) const {
    out.Field("current_sound", current_sound);
    out.Field("sound_plays", SoundPlays());
    out.Field("clipTarget", clipTarget);
    out.TableLength("sampleButtonSliderAudioARR", sampleButtonSliderAudioARR.size());
}

} // namespace zeko
