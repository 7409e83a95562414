#pragma once

struct RunConfiguration;

/// What a problem reset does with the selected components.
enum class SelectionReset {
    Keep,            ///< the selection and its columns stay
    WaterAndProton,  ///< only H2O and H(+) stay selected, in columns 1 and 2
};

/// Empties the problem: MultiRun settings reset with kind 0, configuration defaults (no problem
/// path), no species, every total 0, and the selection as asked.
void ResetProblem(RunConfiguration& configuration, SelectionReset selection);
