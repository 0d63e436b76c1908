#pragma once
// Opener of the "Príprava omše" window: one at a time, beside the control window, wired to
// the normal load path and to the download runners.
namespace tobrin {

class Application;

void open_pripravu_omse(Application& app);

}  // namespace tobrin
