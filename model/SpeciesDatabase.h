#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/PersonalDatabase.h"

/// The operations that fill the species table from the thermodynamic database "therm.dbf" and
/// that write, read and merge species files in the personal-database format. Holds no data but
/// the notice of its last read; made for the duration of one operation.
class SpeciesDatabase {
  public:
    /// File name of the thermodynamic database in the Application Path.
    static constexpr const char* kThermFileName = "therm.dbf";

    /// Rebuilds the column map from the selection and loads, in the order of the database's
    /// key, every species whose components are all selected into the emptied species table,
    /// grouped by type. 0; 9 (MSG_TOO_MANY_SPECIES) when a 401st species was found (the first
    /// 400 stay); 8 (MSG_THERMO_DATA_NOT_FOUND) when the database cannot be opened.
    int ScanThermDatabase();

    /// Writes the species of table rows first to last. The name "personal.dat" appends them to
    /// the personal database of the Storage Path (ids of 500000 or more less 100000, the first
    /// line raised to the highest id written); any other name is a path that is replaced by the
    /// species alone. The file is replaced whole or not at all: false when it cannot be written
    /// (it then stays as it was), when a value does not fit its field or when the rows are no
    /// range of the table; failure, when given, then says why in plain words ("the disk is
    /// full", "the log K of HCO3 does not fit its field in the file").
    bool WritePersonalFile(const char* fileName, int first, int last,
                           std::string* failure = nullptr);

    /// Reads the species file at path into the species table, taking only the lines whose
    /// components are all selected: with merge 1 a line updates the species of its id (whole
    /// stoichiometry, constants, name and type) or adds a species; with merge 0 the table is
    /// emptied first and every line adds one. A missing file is created holding "400000\n".
    /// 0; 9 (MSG_TOO_MANY_SPECIES) when a line is taken while the table holds 400 species (the
    /// species read so far stay). Grouping by type is left to the caller, and so is showing
    /// `Notice`.
    int ReadPersonalFile(const char* path, int merge);

    /// The species of table rows first to last as the text of a species file (ids as they are);
    /// empty when the rows are no range of the table.
    std::string SpeciesFileText(int first, int last) const;
    /// ReadPersonalFile over the text of a species file instead of a file; check says how
    /// closely its values are checked (the carry-over file keeps what the problem holds).
    int ReadSpeciesText(std::string_view text, int merge,
                        SpeciesFileCheck check = SpeciesFileCheck::Fields);
    /// The message of the last read for the caller to show: the numbers of the lines it skipped
    /// (no species, or values that do not fit); empty when it skipped none.
    const std::string& Notice() const { return notice_; }

    /// Row of the first species with that id among the rows below the species table's last
    /// index (the reader raises the last index for the line in hand before it asks); -1 when
    /// none.
    int FindSpeciesById(std::uint32_t id) const;

    /// Gives the selected ids, in ascending order, the columns 1, 2, ... (positions, column ids,
    /// problem names); at most 25 columns; the ids of the columns left over become 0.
    static void RebuildColumnMap();

  private:
    std::string notice_;
};
