#pragma once

// Data objects written by hand for the store's and the reader's tests: a descriptor of the
// import's layout and small stand-ins for its files (nothing here opens them as tables).

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/TvdDescriptor.h"
#include "tests/support/WholeFile.h"

namespace dataobject_test {

/// A titration's descriptor of two components (3 and 23) as the import writes it: prefix
/// "Lak" (base "Lake ..."), tables of the given letter.
inline TvdDescriptor TitrationDescriptor(const std::string& base, char letter) {
    TvdDescriptor d;
    d.version = kDescriptorVersion;
    d.observations = 21;
    d.kind = 1;
    d.componentCount = 2;
    d.componentIds = {3, 23};
    d.tableCount = 4;
    d.speciesCounts = {0, 7, 10, 7, 10};
    d.sizes = {4000, 1000, 1000, 1000, 1000};
    d.headerName = base + ".hdr";
    d.logName = base + ".log";
    const std::string prefix = base.substr(0, 3) + letter;
    d.multiRunName = prefix + "trtn.dbf";
    d.tableNames = {prefix + "1003.dbf", prefix + "1023.dbf", prefix + "2003.dbf",
                    prefix + "2023.dbf"};
    return d;
}

/// Writes the descriptor "<base>.TVD" and a file for each name it holds, with an index file
/// beside each table (the first one's in upper case); answers the files written, by name.
inline std::map<std::string, std::string> WriteObject(const std::filesystem::path& directory,
                                                      const TvdDescriptor& d,
                                                      const std::string& base) {
    std::map<std::string, std::string> files;
    auto put = [&](const std::string& name) {
        files[name] = "bytes of " + name + " in " + base;
        tavrix_test::WriteWholeFile((directory / name).string(), files[name]);
    };
    put(d.headerName);
    put(d.logName);
    if (d.multiRunName != kNoMultiRunTable) put(d.multiRunName);
    for (std::size_t t = 0; t < d.tableNames.size(); ++t) {
        const std::string stem = d.tableNames[t].substr(0, d.tableNames[t].size() - 4);
        put(d.tableNames[t]);
        put(stem + (t == 0 ? ".CDX" : ".cdx"));
    }
    files[base + ".TVD"] = FormatTvdDescriptor(d);
    tavrix_test::WriteWholeFile((directory / (base + ".TVD")).string(), files[base + ".TVD"]);
    return files;
}

/// Every regular file of a directory with its bytes.
inline std::map<std::string, std::string> FilesOf(const std::filesystem::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] =
                tavrix_test::ReadWholeFile(entry.path().string());
    return files;
}

}  // namespace dataobject_test
