#pragma once
// The helper tools (helper editor, wizard, about window) over this controller's state.
#include <memory>

namespace tobrin {

class Application;
class PomocneNastroje;

std::unique_ptr<PomocneNastroje> vytvor_pomocne_nastroje(Application& app);

}  // namespace tobrin
