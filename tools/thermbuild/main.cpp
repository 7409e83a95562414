// thermbuild SPECIES_TABLE OUTPUT_DBF
// Builds the thermodynamic database (the table and its .cdx index) from the
// generated text table data/therm/species.txt. Exit status 0 on success.

#include <cstdio>
#include <string>

#include "tools/thermbuild/SpeciesSource.h"
#include "tools/thermbuild/ThermDatabaseWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SPECIES_TABLE OUTPUT_DBF\n", argv[0]);
        return 2;
    }
    thermbuild::SpeciesSource source = thermbuild::readSpeciesSource(argv[1]);
    if (!source.error.empty()) {
        std::fprintf(stderr, "thermbuild: %s\n", source.error.c_str());
        return 1;
    }
    std::string error;
    if (!thermbuild::writeThermDatabase(source.entries, argv[2], error)) {
        std::fprintf(stderr, "thermbuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
