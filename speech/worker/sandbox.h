#pragma once

#include <QString>

// Takes from this process what a speech engine never needs: writing files, the network,
// starting programs, and gaining privileges. Uses what the kernel has (Landlock, seccomp)
// and returns what it could not do, empty when everything held.
namespace Sandbox {

QString restrict();

} // namespace Sandbox
