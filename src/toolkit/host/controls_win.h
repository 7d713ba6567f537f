#pragma once
// The toolkit's names for the scene's controls, as forms and dialogs use them.
#include "toolkit/host/edit_node.h"
#include "toolkit/host/window_scene_host_win.h"
#include "toolkit/scene/check_button.h"
#include "toolkit/scene/page_indicator.h"
#include "toolkit/scene/shape_nodes.h"
#include "toolkit/scene/text_node.h"

namespace nimbril::host {

using TKestrixMain = WindowSceneHost;
using TkxText = scene::TextNode;
using TkxPopOverImage = scene::CalloutNode;
using scene::TkxCheckButton;
using scene::TkxPageIndicator;

}  // namespace nimbril::host
