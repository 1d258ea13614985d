// Registers every scene of the app with the world by name. Called once by the program
// (and by tests) before the first scene loads; main thread only.
#pragma once

namespace scenes {

// The first scene with the persistent socket object (when this build has it), "Login",
// "MainScene", and a stand-in for each game scene that nothing else registered. Safe to
// call again after a world reset.
void register_all();

}  // namespace scenes
