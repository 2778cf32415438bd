/*
 * Maps the sound and vibration requests of the play field, the session and the screens to game
 * sounds on one audio service. Register hands out pointers to three adapters that are members of
 * GameAudio, so this object has to stay alive and in place while they are plugged in, and the
 * destructor takes them out again.
 */
#include "scenes/game_audio.h"

#include "platform/audio/audio_service.h"

namespace gridlot {

namespace {

GameSound SoundOf(FieldSound sound) {
  switch (sound) {
    case FieldSound::BounceSpawn: return GameSound::BounceSpawn;
    case FieldSound::BounceHide: return GameSound::BounceHide;
    case FieldSound::Horn: return GameSound::Horn;
    case FieldSound::ObstacleHit: return GameSound::ObstacleHit;
    case FieldSound::DrivingAway: return GameSound::DrivingAway;
    case FieldSound::Finish: return GameSound::Finish;
  }
  // Covers a value outside the listed ones, so the function still returns a sound.
  return GameSound::Finish;
}

GameSound SoundOf(SessionSound sound) {
  // Every session sound other than Fireworks plays Finish.
  return sound == SessionSound::Fireworks ? GameSound::Fireworks : GameSound::Finish;
}

GameSound SoundOf(UiSound sound) {
  switch (sound) {
    case UiSound::Finish: return GameSound::Finish;
    case UiSound::Fireworks: return GameSound::Fireworks;
    // Leaves the switch to share the final return with unlisted values.
    case UiSound::Button: break;
  }
  return GameSound::Button;
}

}  // namespace

GameAudio::GameAudio(AudioService& audio) : field_(audio), session_(audio), screens_(audio) {}

GameAudio::~GameAudio() { Unregister(); }

void GameAudio::Register() {
  FieldFeedback::Register(&field_);
  SessionFeedback::Register(&session_);
  UiAudio::Register(&screens_);
  registered_ = true;
}

void GameAudio::Unregister() {
  // Makes a second call harmless, as when the destructor follows an explicit Unregister.
  if (!registered_) return;
  FieldFeedback::Unregister(&field_);
  SessionFeedback::Unregister(&session_);
  UiAudio::Unregister(&screens_);
  registered_ = false;
}

void GameAudio::Field::PlaySound(FieldSound sound, float pitch) { audio_.PlaySound(SoundOf(sound), pitch); }
void GameAudio::Field::Vibrate() { audio_.Vibrate(Vibration::Short); }

void GameAudio::Session::PlaySound(SessionSound sound) { audio_.PlaySound(SoundOf(sound)); }
void GameAudio::Session::Vibrate() { audio_.Vibrate(Vibration::Finish); }

void GameAudio::Screens::PlaySound(UiSound sound) { audio_.PlaySound(SoundOf(sound)); }

void BackgroundAudioPause::OnApplicationPause(bool paused) {
  if (paused) {
    AudioService::Instance().Pause();
  } else {
    AudioService::Instance().Resume();
  }
}

}  // namespace gridlot
