#pragma once

#include <vector>

namespace engine {

/// Solves A x = b in place by LU decomposition with partial pivoting. A is n x n, row-major; on
/// success b holds x and the result is -1, otherwise the result is the column whose pivot fell
/// below the threshold (the matrix is singular there).
int SolveLinearSystem(std::vector<double>& a, std::vector<double>& b, int n, double pivotThreshold);

/// Tells whether v lies in the span of the rows (within a relative tolerance). When it does, lambda
/// holds its coefficients over the rows and the result is true. Rows must be independent.
bool InSpan(const std::vector<std::vector<double>>& rows, const std::vector<double>& v,
            std::vector<double>& lambda, double tolerance);

/// Index of the first row that lies in the span of the rows before it, or -1 when all are
/// independent.
int FirstDependentRow(const std::vector<std::vector<double>>& rows, double tolerance);

}  // namespace engine
