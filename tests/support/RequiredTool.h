#pragma once

#include <cstdlib>
#include <string>

namespace tavrix_test {

/// True when command is found on the PATH.
inline bool HaveTool(const std::string& command) {
    return std::system(("command -v '" + command + "' >/dev/null 2>&1").c_str()) == 0;
}

/// True when the Python at python imports module.
inline bool HavePythonModule(const std::string& python, const std::string& module) {
    return !python.empty() &&
           std::system(("'" + python + "' -c 'import " + module + "' >/dev/null 2>&1").c_str()) ==
               0;
}

/// The failure text of a tool the set-up should have installed: a test that needs it fails
/// with this text, never skips.
inline std::string NotInstalled(const std::string& tool, const std::string& package) {
    return tool + " is not installed (tools/setup.sh installs it from " + package + ")";
}

}  // namespace tavrix_test
