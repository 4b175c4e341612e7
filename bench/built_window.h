#pragma once

#include "main_window/view_controller.h"
#include "platform/bundle.h"

#include <cstdio>
#include <memory>

namespace bench {

// The launcher's window on the build's resources, after its start-up; null, and said why, when
// the resources are not built.
inline std::unique_ptr<ViewController> builtWindow() {
    platform::Bundle::main().setResourcePath(QStringLiteral(DERLASTOR_BUILD_DIR) +
                                             "/share/derlastor");
    auto controller = std::make_unique<ViewController>();
    if (controller->scriptPath.isEmpty()) {
        std::fprintf(stderr, "build the resources first (target derlastor_resources)\n");
        return nullptr;
    }
    controller->viewDidLoad();
    return controller;
}

} // namespace bench
