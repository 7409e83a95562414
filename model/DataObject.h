#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/TvdDescriptor.h"

/// Kinds of an object for the windows that show it.
enum ObjectKind : int {
    kNoObject = 0,          ///< no object listed, or no descriptor
    kHeaderAndLogOnly = 1,  ///< format version 2, or an object without tables: header and log only
    kFullObject = 2,        ///< every view
};

/// The kind of an object from its descriptor (null: none).
int ClassifyDescriptor(const TvdDescriptor* descriptor);

/// One species of a component as observation 1 of its species table lists it.
struct ObjectSpecies {
    std::int32_t id = 0;
    int type = 0;
    std::string name;  ///< as stored (at most 20 characters), without trailing blanks
};

/// A data object read once through its descriptor: its components, runs, species and tables,
/// every file named by its path in the object's directory. Accessors answer nothing (0, "" or
/// an empty list) for an index out of range or an object that was not read, so that no reader
/// indexes past what the descriptor holds.
class DataObject {
  public:
    /// No object (the Output Manager's "None").
    DataObject() = default;
    /// Reads the descriptor descriptorName of directory; Status and Error tell how it went.
    DataObject(std::string directory, std::string descriptorName);
    /// Reads the descriptor at path; the object's directory is the path's.
    static DataObject AtPath(const std::string& descriptorPath);

    TvdStatus Status() const { return status_; }
    bool IsRead() const { return status_ == TvdStatus::kRead; }
    /// Why the descriptor was not read (naming the file); empty when it was.
    const std::string& Error() const { return error_; }
    const std::string& Directory() const { return directory_; }
    const std::string& DescriptorName() const { return descriptorName_; }
    std::string DescriptorPath() const;
    /// The descriptor as read (table count 0 unless read; version and observations also kept
    /// from a descriptor read only in part).
    const TvdDescriptor& Descriptor() const { return descriptor_; }
    /// What the windows can show of it: none (nothing listed), header and log only, everything.
    int Classify() const;

    int Version() const { return descriptor_.version; }
    int Observations() const { return descriptor_.observations; }
    /// 0 single run, 1 titration, 2 two-way analysis, 3 field data.
    int MultiRunKind() const { return descriptor_.kind; }

    int ComponentCount() const;
    /// Component id of component index c (0-based, table order); 0 when out of range.
    int ComponentId(int c) const;
    /// Index of a component id among the object's components; -1 when absent.
    int ComponentIndex(int id) const;
    /// The components' names from the component table, in table order.
    std::vector<std::string> ComponentNames() const;
    /// Lines per observation of component c's tables; 0 when out of range.
    int SpeciesCount(int c) const;
    /// "Run 1" to "Run N".
    std::vector<std::string> RunNames() const;

    /// Paths of the species and variables tables of component c; "" when out of range.
    std::string SpeciesTable(int c) const;
    std::string VariablesTable(int c) const;
    bool HasMultiRunTable() const;
    /// Path of the MultiRun table; "" when the object has none.
    std::string MultiRunTable() const;
    /// Paths of the engine's header and run log; "" when not read.
    std::string HeaderFile() const;
    std::string LogFile() const;
    /// The run log's second line ("Equilibrium run: <name>"), at most 99 characters; "" when it
    /// cannot be read.
    std::string RunTitle() const;

    /// The species of observation 1 of component c's species table in type order, at most its
    /// species count; empty when the table cannot be read.
    std::vector<ObjectSpecies> Species(int c) const;
    /// The field names of the MultiRun table; empty when there is none or it cannot be read.
    std::vector<std::string> MultiRunFieldNames() const;

  private:
    std::string File(const std::string& name) const;

    std::string directory_;
    std::string descriptorName_;
    TvdStatus status_ = TvdStatus::kNone;
    std::string error_;
    TvdDescriptor descriptor_;
};
