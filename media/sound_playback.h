#pragma once
// The audio panel's playback: PlaySound loads a row's sound (a local file, or a download from the
// server into the cache folder with the loading bar growing every 0.1 s), and plays, pauses or
// switches sounds so that at most one plays. Choosing another row while one loads cancels that
// load. The main screen's per-frame check follows the playing sound through its `currentSound`.
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/http.h"
#include "engine/media_player.h"
#include "screens/sound_rows_control.h"

namespace zeko {

class AudioSliderPanel;
class ModalWindow;
struct Sprite;

class SoundPlayback final : public Behaviour, public SoundRowsControl {
public:
    SoundPlayback(MediaService* media, HttpClient* http, std::string cacheFolder);

    // The sound rows of the open target (the panel's preparation makes them). Stops and forgets
    // the previous rows.
    void SetRows(std::vector<AudioSliderPanel*> rows);
    // A row's button: starts PlaySound and keeps its handle.
    void PressRow(int index, const std::string& source, const std::string& textPath) override;
    // The audio panel's rows: binds each row's elements and audio source, and takes them.
    void TakeRows(const std::vector<Element*>& rows) override;
    Task<> PlaySound(std::string source, std::string textPath, int index);
    // Stops the playing sound and shows play on every row (a video panel opening).
    void StopAllSounds() override;

    void Start() override;
    const char* DescribeName() const override { return "SoundPlayback"; }
    void DescribeState(StateWriter& out) const override;

    ModalWindow* objMW = nullptr;
    std::shared_ptr<Sprite> butt_playsound_sprite, butt_pausesound_sprite, butt_loadsound_sprite;

    std::vector<AudioSliderPanel*> sampleButtonSliderAudioARR;
    std::vector<TaskHandle> ThreadPlaySound;
    std::vector<int> ThreadPlaySoundFlagPlay;
    int current_sound = 0;
    std::string clipTarget;

    MediaService* media() const { return m_media; }

    static constexpr const char* kCannotPlay = "Der Ton kann nicht abgespielt werden.";

private:
    bool SoundPlays() const;
    void SetSoundPlays(bool plays);
    void ShowPicture(AudioSliderPanel* row, const std::shared_ptr<Sprite>& picture);
    void FollowRow(AudioSliderPanel* row);
    // A sound that cannot be decoded: the row says so and shows play again.
    void OnSoundError(AudioSliderPanel* row);
    // The sound's local file: as it is, from the cache, or downloaded; empty on failure.
    Task<std::string> FetchSound(std::string source, AudioSliderPanel* row);

    MediaService* m_media;
    HttpClient* m_http;
    std::string m_cacheFolder;
};

} // namespace zeko
