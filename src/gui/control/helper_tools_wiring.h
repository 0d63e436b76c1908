#pragma once
// The helper tools (helper editor, wizard, about window) over this controller's state.
#include <memory>

namespace tobrin {

class Application;
class HelperTools;

std::unique_ptr<HelperTools> vytvor_pomocne_nastroje(Application& app);

}  // namespace tobrin
