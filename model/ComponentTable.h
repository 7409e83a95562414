#pragma once

#include <string>

#include "engine/csolver.h"
#include "model/ProblemLimits.h"
#include "model/StringBuffer.h"

/// Highest predefined component id; ids above it are user-definable slots.
constexpr int kLastPredefinedComponentId = 145;

/// Fixed component ids that several parts of the system test; those the engine gives a role
/// are its own, taken from its contract.
enum ComponentId : int {
    kElectronId = engine::kElectronId,        ///< e(-)
    kWaterId = engine::kWaterId,              ///< H2O
    kProtonId = engine::kProtonId,            ///< H(+)
    kPsi0Id = engine::kPsi0Id,                ///< PSI0
    kPsiBId = engine::kPsiBId,                ///< PSIB
    kSohId = engine::kSohId,                  ///< SOH
    kCarbonateId = 23,                        ///< CO3
    kFerricIronId = engine::kIronId,          ///< Fe(3+)
    kCoulombicId = engine::kCoulombicId,      ///< the Coulombic term "Coul."
    kFeStrongSiteId = engine::kFirstSiteId,   ///< Fe(st)OH
    kFeWeakSiteId = engine::kIronWeakSiteId,  ///< Fe(wk)OH
    kSStrongSiteId = 142,                     ///< S(st)OH
    kSWeakSiteId = 143,                       ///< S(wk)OH
    kScStrongSiteId = 144,                    ///< SC(st)OH
    kScWeakSiteId = engine::kLastSiteId,      ///< SC(wk)OH
};

/// True for the surface components: SOH and the six sites of the surface models.
constexpr bool IsSurfaceComponent(int id) {
    return id == kSohId || (id >= kFeStrongSiteId && id <= kScWeakSiteId);
}

/// The component list ("comp.dat") by id, and the problem's selection of at most 25 columns.
class ComponentTable {
  public:
    /// File name of the component list in the Storage Path.
    static constexpr const char* kListFileName = "comp.dat";

    /// Empty names (160-byte buffers), zero charges and values, nothing selected.
    ComponentTable();

    /// Reads "comp.dat" of the Storage Path (gRunConfiguration); false when it cannot be
    /// opened or its path is longer than listPath holds. Each line's values go to the id it names;
    /// ids outside 1 to 200 are skipped.
    bool Load();
    /// Rewrites the file read by Load with the 200 lines; false (file unchanged) when it
    /// cannot be written, or when a line would not read back as written (a name of more than
    /// 12 characters or with a blank, a value that is not finite).
    bool Save(std::string* failure = nullptr) const;

    /// A copy of the name of database component id (empty for an id outside 0 to 200).
    StringBuffer GetComponentName(int id) const;
    /// A copy of the problem name of a 0-based column (empty outside 0 to 24).
    StringBuffer GetProblemComponentName(int column) const;
    /// Copies the name of id into the problem name of a 0-based column.
    void CopyNameToColumn(int column, int id);
    /// The id whose 1-based column equals position; 0 when none.
    int FindIdAtPosition(int position) const;
    /// Ionic charge of id (0 outside 0 to 200).
    int GetCharge(int id) const;
    /// The list file's fourth column of id (0 outside 0 to 200).
    double GetValue4(int id) const;
    /// The list file's fifth column of id (0 outside 0 to 200).
    double GetValue5(int id) const;

    char listPath[300] = {};                           ///< full path kept from Load for Save
    StringBuffer names[kComponentCount + 1];           ///< name by id (index 0 unused)
    int charges[kComponentCount + 1] = {};             ///< ionic charge by id
    double value4[kComponentCount + 1] = {};           ///< fourth list column by id
    double value5[kComponentCount + 1] = {};           ///< fifth list column by id
    StringBuffer problemNames[kMaxProblemComponents];  ///< problem names by 0-based column
    int selected[kComponentCount + 1] = {};            ///< 1 when id is part of the problem
    int freshStart = 0;                 ///< 1 from Load until the user first sets up a problem
    int selectedCount = 0;              ///< selected components, 0 to 25
    int countAtOpening = 0;             ///< selected count when the component selection opened
    int position[kComponentCount + 1];  ///< 1-based column by id, -1 not selected
    double selectedIds[kMaxProblemComponents] = {};  ///< selected ids by column, as reals
    double totals[kMaxProblemComponents] = {};       ///< total concentration by column, mol/L
    int componentIds[kMaxProblemComponents] = {};    ///< selected ids by column
};

/// The process-wide component table.
extern ComponentTable gComponentTable;
