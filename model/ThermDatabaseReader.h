#pragma once

#include "model/DbfTable.h"

/// Reads "therm.dbf" through its tag "I6_TAG" into the species table for one scan.
class ThermDatabaseReader : public DbfTable {
  public:
    /// Name of the tag that orders the database by component ids, then species id.
    static constexpr const char* kTagName = "I6_TAG";
    /// Component fields of a record (fields 1 to 6).
    static constexpr int kComponentFields = 6;

    /// Opens the table from the Application Path (only the file name of path counts), selects
    /// the tag and empties the species table. The table stays closed (open flag 0) when the
    /// file is missing.
    explicit ThermDatabaseReader(const char* path);

    /// Walks the tag from its start and loads, in tag order, every record whose components are
    /// all among the first `columns` selected columns; a run of records that share a component
    /// outside the selection is passed over with one seek. 0; -1 when a 401st species would
    /// have been loaded (it is not; the species limit is then reached).
    int SearchPrefix(int columns);
    /// Allocates row index of the species table and fills it from the current record; 1, or 0
    /// when the record cannot be allocated.
    int LoadSpecies(int index);

    double recordComponents[kComponentFields] = {};  ///< fields 1 to 6 of the record last found
    double key[kComponentFields] = {};  ///< component ids of the last seek key, positions 1 to 6
    int acceptFlag = 1;                 ///< 1 when the record last found was accepted
    int foundRecord = 0;                ///< record number of the record last found
    int limitReached = 0;               ///< 1 once the species limit stopped the search

  private:
    enum class Seek { kMoved, kEnd, kNotMoved };

    void ReadRecordComponents();
    int FirstForeignComponent(int columns) const;
    bool AcceptRecord(int columns);
    Seek SeekPastPrefix(int length);
    double ReadDouble(int field);
};
