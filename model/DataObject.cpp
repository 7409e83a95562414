/*
 * Describes one output object: a descriptor file in a directory, read once by the constructor, and
 * the header, log and tables it names in that same directory. Accessors turn the descriptor's name
 * lists into paths with File and return empty results when the descriptor was not read or an index
 * is out of range. Species and MultiRunFieldNames open tables through tablekit::ScopedTable, while
 * ComponentNames takes its names from gComponentTable, which must be loaded first.
 */
#include "model/DataObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/ComponentTable.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "tablekit/ScopedTable.h"

namespace {

// Descriptors of this version are classified as header and log only, whatever tables they list.
constexpr int kOldFormatVersion = 2;
constexpr std::size_t kRunTitleLength = 99;

}  // namespace

int ClassifyDescriptor(const TvdDescriptor* descriptor) {
    if (descriptor == nullptr) return kNoObject;
    // A descriptor with no tables or no components has nothing to browse but its header and log.
    if (descriptor->version == kOldFormatVersion || descriptor->tableCount == 0 ||
        descriptor->componentCount == 0) {
        return kHeaderAndLogOnly;
    }
    return kFullObject;
}

DataObject::DataObject(std::string directory, std::string descriptorName)
    : directory_(std::move(directory)), descriptorName_(std::move(descriptorName)) {
    status_ = ReadTvdDescriptor(descriptor_, DescriptorPath(), &error_);
    // error_ keeps the reader's message only when the read failed; a missing or half-written
    // descriptor of an object being replaced gets the replacement text instead, while other
    // failures keep the reader's message.
    if (status_ == TvdStatus::kRead) error_.clear();
    // While a run replaces it, the object waits in a folder of its own and the Output Path holds
    // no descriptor of it, or only the run's start of one.
    if ((status_ == TvdStatus::kMissing || status_ == TvdStatus::kIncomplete) &&
        IsBeingReplaced(directory_, descriptorName_))
        error_ = BeingReplacedText(descriptorName_);
}

DataObject DataObject::AtPath(const std::string& descriptorPath) {
    const std::filesystem::path path(descriptorPath);
    const std::string directory = path.parent_path().string();
    // A bare file name has an empty parent, so the current directory "." is used.
    return DataObject(directory.empty() ? "." : directory, path.filename().string());
}

std::string DataObject::DescriptorPath() const {
    // Without a descriptor name the path is kNoDescriptorPath rather than the directory itself.
    return descriptorName_.empty() ? std::string(kNoDescriptorPath) : File(descriptorName_);
}

std::string DataObject::File(const std::string& name) const {
    return JoinDirectoryAndName(directory_, name);
}

int DataObject::Classify() const {
    // An object with no descriptor name classifies as kNoObject, whatever descriptor_ holds.
    return ClassifyDescriptor(descriptorName_.empty() ? nullptr : &descriptor_);
}

int DataObject::ComponentCount() const {
    return static_cast<int>(descriptor_.componentIds.size());
}

int DataObject::ComponentId(int c) const {
    if (c < 0 || c >= ComponentCount()) return 0;
    return descriptor_.componentIds[static_cast<std::size_t>(c)];
}

int DataObject::ComponentIndex(int id) const {
    const auto& ids = descriptor_.componentIds;
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

std::vector<std::string> DataObject::ComponentNames() const {
    std::vector<std::string> names;
    for (int id : descriptor_.componentIds)
        names.push_back(gComponentTable.GetComponentName(id).Text());
    return names;
}

int DataObject::SpeciesCount(int c) const {
    // speciesCounts is read one element past the column: column 0 reads element 1.
    const std::size_t element = static_cast<std::size_t>(c) + 1;
    if (c < 0 || c >= ComponentCount() || element >= descriptor_.speciesCounts.size()) return 0;
    return descriptor_.speciesCounts[element];
}

std::vector<std::string> DataObject::RunNames() const {
    std::vector<std::string> names;
    // Names "Run 1" to "Run N" for N observations; none when observations is 0 or less.
    for (int run = 1; run <= descriptor_.observations; ++run)
        names.push_back("Run " + std::to_string(run));
    return names;
}

// tableNames holds every component's species table first, then its variables table: with 3
// components, column 1 uses names 1 and 4. A list shorter than twice the component count gives no
// table.
std::string DataObject::SpeciesTable(int c) const {
    if (c < 0 || c >= ComponentCount() || descriptor_.tableNames.size() < 2u * ComponentCount())
        return {};
    return File(descriptor_.tableNames[static_cast<std::size_t>(c)]);
}

std::string DataObject::VariablesTable(int c) const {
    if (SpeciesTable(c).empty()) return {};
    return File(descriptor_.tableNames[static_cast<std::size_t>(ComponentCount() + c)]);
}

bool DataObject::HasMultiRunTable() const {
    return IsRead() && descriptor_.multiRunName != kNoMultiRunTable;
}

std::string DataObject::MultiRunTable() const {
    return HasMultiRunTable() ? File(descriptor_.multiRunName) : std::string();
}

std::string DataObject::HeaderFile() const {
    return IsRead() ? File(descriptor_.headerName) : std::string();
}

std::string DataObject::LogFile() const {
    return IsRead() ? File(descriptor_.logName) : std::string();
}

std::string DataObject::RunTitle() const {
    if (!IsRead()) return {};
    std::ifstream log(LogFile(), std::ios::binary);
    std::string line;
    // The title is the log's second line; a missing log or one with fewer lines gives "".
    if (!std::getline(log, line) || !std::getline(log, line)) return {};
    // Drops the carriage return that a CRLF log leaves on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kRunTitleLength) line.resize(kRunTitleLength);
    return line;
}

std::vector<ObjectSpecies> DataObject::Species(int c) const {
    std::vector<ObjectSpecies> species;
    const std::string path = SpeciesTable(c);
    if (path.empty()) return species;
    tablekit::ScopedTable table(path);
    // Without the type tag index no species are read.
    if (!table.SelectTag(kTypeTagName)) return species;
    const std::string key = ObservationKey(1);
    const std::size_t most = static_cast<std::size_t>(SpeciesCount(c));
    // Only records keyed to the first observation are read, at most SpeciesCount(c) of them.
    for (bool found = table.Seek(key); found && species.size() < most;
         found = table.SeekNext(key)) {
        ObjectSpecies entry;
        entry.id = static_cast<std::int32_t>(table.Integer(kSpeciesIdColumn));
        entry.type = static_cast<int>(table.Integer(kSpeciesTypeColumn));
        entry.name = table.Text(kSpeciesNameColumn);
        species.push_back(std::move(entry));
    }
    return species;
}

std::vector<std::string> DataObject::MultiRunFieldNames() const {
    std::vector<std::string> names;
    const std::string path = MultiRunTable();
    if (path.empty()) return names;
    tablekit::ScopedTable table(path);
    for (int j = 1; j <= table.FieldCount(); ++j) names.push_back(table.FieldName(j));
    return names;
}
