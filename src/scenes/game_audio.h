#pragma once
// The game's sound and haptics requests (play field, session, screens) played through the audio
// service, and the component that silences the audio while the application is in the background.
#include "field/field_feedback.h"
#include "platform/engine/component.h"
#include "session/session_feedback.h"
#include "ui/ui_audio.h"

namespace gridlot {

class AudioService;

class GameAudio {
 public:
  explicit GameAudio(AudioService& audio);
  ~GameAudio();  // unplugs itself
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Becomes the field's, the session's and the screens' sound service.
  void Register();
  void Unregister();

 private:
  class Field final : public FieldFeedback {
   public:
    explicit Field(AudioService& audio) : audio_(audio) {}
    void PlaySound(FieldSound sound, float pitch) override;
    void Vibrate() override;

   private:
    AudioService& audio_;
  };
  class Session final : public SessionFeedback {
   public:
    explicit Session(AudioService& audio) : audio_(audio) {}
    void PlaySound(SessionSound sound) override;
    void Vibrate() override;

   private:
    AudioService& audio_;
  };
  class Screens final : public UiAudio {
   public:
    explicit Screens(AudioService& audio) : audio_(audio) {}
    void PlaySound(UiSound sound) override;

   private:
    AudioService& audio_;
  };

  Field field_;
  Session session_;
  Screens screens_;
  bool registered_ = false;
};

// Pauses the audio service when the application goes to the background, resumes it on return.
class BackgroundAudioPause final : public Component {
 public:
  void OnApplicationPause(bool paused) override;
};

}  // namespace gridlot
