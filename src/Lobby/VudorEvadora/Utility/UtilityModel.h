// The user's settings (music, sound, vibration, graphics, game control) under "Vantor_" keys
// of the preferences; an absent key reads as its default. Static; main thread.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "Lobby/VudorEvadora/Scripts/DefaultValues.h"

class UtilityModel {
 public:
  enum class GraphicsMode : std::int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };
  enum class GameControlMode : std::int32_t { Touch = 0, JoystickLeft = 1, JoystickRight = 2 };

  static constexpr bool Is_Music = false;  // the music mute flag: music plays by default
  static constexpr bool Is_Sound = false;  // effects are off by default
  static constexpr bool Is_Vibration = true;
  static constexpr GraphicsMode GameGraphics = GraphicsMode::Medium;
  static constexpr GameControlMode GameControl = GameControlMode::Touch;
  static constexpr const char* Key_Music = "Vantor_Music";
  static constexpr const char* Key_Sound = "Vantor_Sound";
  static constexpr const char* Key_Vibration = "Vantor_Vibration";
  static constexpr const char* Key_Graphics = "Vantor_Graphics";
  static constexpr const char* Key_GameControl = "Vantor_GameControl";

  // Stored as "true" / "false"; not flushed (the next save or pause takes them to disk).
  static void SetMusic(bool _set);
  static void SetSound(bool _set);
  static void SetVibration(bool _set);
  static bool GetMusic();
  static bool GetSound();
  static bool GetVibration();

  // Stored as the mode's name ("High", "JoystickLeft").
  static void SetGameGraphics(GraphicsMode _set);
  static void SetGameControl(GameControlMode _set);
  static GraphicsMode GetGameGraphics();
  static GameControlMode GetGameControl();
};

template <>
struct MarloPlugin::EnumNames<UtilityModel::GraphicsMode> {
  using M = UtilityModel::GraphicsMode;
  static constexpr std::array<std::pair<std::string_view, M>, 4> members{
      {{"Low", M::Low}, {"Medium", M::Medium}, {"High", M::High}, {"Ultra", M::Ultra}}};
};

template <>
struct MarloPlugin::EnumNames<UtilityModel::GameControlMode> {
  using M = UtilityModel::GameControlMode;
  static constexpr std::array<std::pair<std::string_view, M>, 3> members{
      {{"Touch", M::Touch}, {"JoystickLeft", M::JoystickLeft}, {"JoystickRight", M::JoystickRight}}};
};
