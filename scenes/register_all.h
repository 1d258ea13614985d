// Registers every scene of the app with the world by name. Called once by the program
// (and by tests) before the first scene loads; main thread only.
#pragma once

#include <string_view>

namespace scenes {

// The scene the program loads first: it holds the persistent socket object and moves on
// to "Login" after 1 s. Programs fall back to "Login" while it is not registered.
inline constexpr std::string_view kFirstScene = "Boot";

// The first scene with the persistent socket object (when this build has it), "Login",
// "MainScene", and a stand-in for each game scene that nothing else registered. Safe to
// call again after a world reset.
void register_all();

}  // namespace scenes
