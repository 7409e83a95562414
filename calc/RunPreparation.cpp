/*
 * Readies the problem for its engine input: model 2's solids concentration is recomputed, then the
 * fixed entities are reordered by a selection pass over the species table's fixed rows, ranked by
 * a per-entity score.
 */
#include "calc/RunPreparation.h"

#include "calc/PreRunChecks.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

namespace {

// Any entity of several coefficients outranks any single one (20 or 30 against 19 at most); no
// coefficients scores 0, and a lone coefficient other than 1.0 scores 13.
int Score(const SpeciesRecord& r) {
    const int count = CountNonZeroCoefficients(r);
    if (count != 1) return 10 * count;
    // Columns are the 1-based problem columns 3, 2 and 1, whatever components they hold.
    if (r.coefficients[2] == 1.0) return 11;
    if (r.coefficients[1] == 1.0) return 10;
    if (r.coefficients[0] == 1.0) return 19;
    return 13;
}

}  // namespace

void OrderFixedEntities() {
    const auto [start, end] = FixedEntityRows();
    const int f = end - start;
    for (int pass = 0; pass < f; ++pass) {
        int best = -1;
        int bestScore = -30000;
        // Each pass scans one row fewer from the end, and >= lets the later of equal scores win
        // the pass.
        for (int row = start; row < end - pass; ++row) {
            const SpeciesRecord* r = gSpeciesTable.records[row].get();
            if (r == nullptr) continue;
            const int score = Score(*r);
            if (score >= bestScore) {
                bestScore = score;
                best = row;
            }
        }
        gSpeciesTable.ChangeSpeciesType(best, kSpeciesFixed, kSpeciesFixed);
    }
}

void PrepareProblemForRun() {
    // The solids are recomputed before the run so the engine input takes the current Fe(3+) total.
    if (gRunConfiguration.surfaceModel == kSurface2LayerFeOH)
        gRunConfiguration.surfaceParameters[kSurface2LayerFeOH - 1][kSolidsConcentration] =
            ComputeHfoSolidsConc();
    OrderFixedEntities();
}
