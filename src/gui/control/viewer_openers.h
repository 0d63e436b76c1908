#pragma once
// Openers of the directory and feast viewers, and the callback that keeps the directory
// version chosen in the viewer.
#include <QString>

namespace tobrin {

class ControlApp;

// One window of each kind at a time; remembered size; focus back to the song-number field
// 100 ms after the window closes.
void open_direktorium(ControlApp& app);
void open_slavnosti(ControlApp& app);
// The version now in force: remembered in config.json, the recommendation label refreshed.
void nastav_verziu_direktoria(ControlApp& app, const QString& verzia);

}  // namespace tobrin
