// The screen's size in pixels as the layout helpers read it: the reference canvas unless the
// front end reports the real window. Static; main thread.
#pragma once

struct Screen {
  static inline int width = 1920;
  static inline int height = 1080;
};
