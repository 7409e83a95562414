/*
 * Sets up a complete configuration in a scratch directory, with the registry files under
 * config/tavrix and the application, storage, output and input folders next to them, and lists the
 * ways to break it. A test builds a ConfigFixture, applies one BrokenCase's breakIt to it, and
 * then expects the check to return that case's number. WriteMachine and WriteUser each rewrite a
 * whole registry file under the product section header, so a case removes a value by writing only
 * the others.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/ScratchDirectory.h"

namespace tavrix_test {

/// A complete, working user configuration inside a scratch directory: the registry store in
/// config/, and the four directories with "tvx1.dat" and "comp.dat" in the Storage Path.
struct ConfigFixture {
    ScratchDirectory dir;
    // This member is declared after dir, so the scratch directory already exists when
    // XDG_CONFIG_HOME is pointed into it.
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    // These paths are built from dir, so dir must stay the first member declared.
    std::string application = dir / "application";
    std::string storage = dir / "storage";
    std::string output = dir / "output";
    std::string input = dir / "input";

    ConfigFixture() {
        dir.Write("application/help/index.html", "<html></html>");
        dir.Write("application/therm.dbf", "table");
        dir.Write("storage/tvx1.dat", "images");
        // comp.dat gets a single line, and the empty .keep files make the output and input folders
        // exist.
        dir.Write("storage/comp.dat", "  1        e(-)  -1      0.00      0.00\n");
        dir.Write("output/.keep", "");
        dir.Write("input/.keep", "");
        // The Application Path goes in the local-machine file, and the output, input and storage
        // paths go in the current-user file.
        WriteMachine("Application Path=" + application + "\n");
        WriteUser("Output Path=" + output + "\nInput Path=" + input + "\nStorage Path=" + storage +
                  "\n");
    }

    // Rewrites the whole file each time, so any value left out of the text is gone from the file.
    void WriteMachine(const std::string& values) const {
        dir.Write("config/tavrix/local-machine.reg", "[SOFTWARE\\TAVRIX+]\n" + values);
    }
    void WriteUser(const std::string& values) const {
        dir.Write("config/tavrix/current-user.reg", "[SOFTWARE\\TAVRIX+]\n" + values);
    }
    std::string ErrorReportPath() const { return dir / "config/tavrix/tavrix.err.txt"; }
};

/// Each broken configuration and the number the check must give for it.
struct BrokenCase {
    const char* what;
    std::function<void(ConfigFixture&)> breakIt;
    // The hundreds digit follows where the check fails: 1 for the local-machine file, 2 for the
    // current-user file, 3 for the storage folder and its files, then 4, 5 and 6 for the output,
    // input and application folders.
    int expected;
};

inline std::vector<BrokenCase> BrokenCases() {
    const std::string longPath = "/" + std::string(249, 'a');  // 250 characters: 251 bytes with NUL
    return {
        {"no local-machine file",
         [](ConfigFixture& f) {
             std::filesystem::remove(f.dir / "config/tavrix/local-machine.reg");
         },
         100},
        {"local-machine file without the product key",
         [](ConfigFixture& f) {
             // A file whose only section has a different key gives 100, the same as having no file
             // at all.
             f.dir.Write("config/tavrix/local-machine.reg", "[SOFTWARE\\OTHER]\n");
         },
         100},
        {"no Application Path", [](ConfigFixture& f) { f.WriteMachine("Output Path=/tmp/\n"); },
         101},
        {"Application Path over 250 bytes",
         [longPath](ConfigFixture& f) { f.WriteMachine("Application Path=" + longPath + "\n"); },
         101},
        {"no current-user file",
         [](ConfigFixture& f) {
             std::filesystem::remove(f.dir / "config/tavrix/current-user.reg");
         },
         200},
        {"no Output Path",
         [](ConfigFixture& f) {
             f.WriteUser("Input Path=" + f.input + "\nStorage Path=" + f.storage + "\n");
         },
         201},
        {"Output Path over 250 bytes",
         [longPath](ConfigFixture& f) {
             f.WriteUser("Output Path=" + longPath + "\nInput Path=" + f.input +
                         "\nStorage Path=" + f.storage + "\n");
         },
         201},
        {"no Input Path",
         [](ConfigFixture& f) {
             f.WriteUser("Output Path=" + f.output + "\nStorage Path=" + f.storage + "\n");
         },
         202},
        {"no Storage Path",
         [](ConfigFixture& f) {
             f.WriteUser("Output Path=" + f.output + "\nInput Path=" + f.input + "\n");
         },
         203},
        {"Storage Path missing", [](ConfigFixture& f) { std::filesystem::remove_all(f.storage); },
         300},
        {"no tvx1.dat", [](ConfigFixture& f) { std::filesystem::remove(f.storage + "/tvx1.dat"); },
         301},
        {"tvx1.dat is a folder",
         [](ConfigFixture& f) {
             std::filesystem::remove(f.storage + "/tvx1.dat");
             // A folder named tvx1.dat gives 301, the same as a missing file.
             std::filesystem::create_directory(f.storage + "/tvx1.dat");
         },
         301},
        {"no comp.dat", [](ConfigFixture& f) { std::filesystem::remove(f.storage + "/comp.dat"); },
         302},
        {"Output Path missing", [](ConfigFixture& f) { std::filesystem::remove_all(f.output); },
         400},
        {"Input Path missing", [](ConfigFixture& f) { std::filesystem::remove_all(f.input); }, 500},
        {"Application Path missing",
         [](ConfigFixture& f) { std::filesystem::remove_all(f.application); }, 600},
        {"Application Path is a file",
         [](ConfigFixture& f) {
             // Replacing the application folder with a plain file gives 600, the same as a missing
             // folder.
             std::filesystem::remove_all(f.application);
             f.dir.Write("application", "not a folder");
         },
         600},
    };
}

}  // namespace tavrix_test
