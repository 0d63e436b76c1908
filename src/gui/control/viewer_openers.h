#pragma once
// Openers of the directory and feast viewers, and the callback that keeps the directory
// version chosen in the viewer.
#include <QString>

namespace tobrin {

class Application;

// One window of each kind at a time; remembered size; focus back to the song-number field
// 100 ms after the window closes.
void open_direktorium(Application& app);
void open_slavnosti(Application& app);
// The version now in force: remembered in config.json, the recommendation label refreshed.
void nastav_verziu_direktoria(Application& app, const QString& verzia);

}  // namespace tobrin
