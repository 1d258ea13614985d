// The folder that holds this client's stored state (preferences, credentials, save files).
// Process-wide setting; created with mode 0700 on first use. Main thread (guarded anyway).
#pragma once
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/vantor, else ~/.local/share/vantor, unless set_data_folder chose another.
// Created (with its parents) on first use; a folder that cannot be made is logged once
// and still returned, so later writes fail with their own line.
std::filesystem::path data_folder();

// Takes effect for the next data_folder() call; an empty path brings back the default.
void set_data_folder(const std::filesystem::path& folder);

// The default location, without creating it.
std::filesystem::path default_data_folder();

}  // namespace engine
