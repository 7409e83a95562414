#include "engine/DenseLinearSystem.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

int SolveLinearSystem(std::vector<double>& a, std::vector<double>& b, int n,
                      double pivotThreshold) {
    auto at = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * n + c]; };
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        double best = std::fabs(at(k, k));
        for (int r = k + 1; r < n; ++r) {
            if (std::fabs(at(r, k)) > best) {
                best = std::fabs(at(r, k));
                pivot = r;
            }
        }
        if (!(best > pivotThreshold)) return k;
        if (pivot != k) {
            for (int c = 0; c < n; ++c) std::swap(at(k, c), at(pivot, c));
            std::swap(b[k], b[pivot]);
        }
        for (int r = k + 1; r < n; ++r) {
            double factor = at(r, k) / at(k, k);
            if (factor == 0.0) continue;
            for (int c = k + 1; c < n; ++c) at(r, c) -= factor * at(k, c);
            b[r] -= factor * b[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        double sum = b[k];
        for (int c = k + 1; c < n; ++c) sum -= at(k, c) * b[c];
        b[k] = sum / at(k, k);
    }
    return -1;
}

namespace {

double Dot(const std::vector<double>& x, const std::vector<double>& y) {
    double s = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) s += x[i] * y[i];
    return s;
}

// Orthonormal basis of the rows, each basis vector with its combination of the rows.
struct Basis {
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> combination;
};

// Removes the basis components from w; coefficients receives the combination of rows removed.
void Reduce(const Basis& basis, std::vector<double>& w, std::vector<double>& coefficients) {
    for (std::size_t k = 0; k < basis.q.size(); ++k) {
        double p = Dot(w, basis.q[k]);
        for (std::size_t i = 0; i < w.size(); ++i) w[i] -= p * basis.q[k][i];
        for (std::size_t m = 0; m < coefficients.size(); ++m)
            coefficients[m] += p * basis.combination[k][m];
    }
}

}  // namespace

bool InSpan(const std::vector<std::vector<double>>& rows, const std::vector<double>& v,
            std::vector<double>& lambda, double tolerance) {
    Basis basis;
    std::size_t count = rows.size();
    for (std::size_t m = 0; m < count; ++m) {
        std::vector<double> w = rows[m];
        std::vector<double> removed(count, 0.0);
        Reduce(basis, w, removed);
        double norm = std::sqrt(Dot(w, w));
        if (norm <= tolerance * std::sqrt(Dot(rows[m], rows[m]))) continue;
        std::vector<double> combination(count, 0.0);
        for (std::size_t i = 0; i < count; ++i) combination[i] = -removed[i] / norm;
        combination[m] += 1.0 / norm;
        for (double& x : w) x /= norm;
        basis.q.push_back(std::move(w));
        basis.combination.push_back(std::move(combination));
    }
    std::vector<double> w = v;
    lambda.assign(count, 0.0);
    Reduce(basis, w, lambda);
    return std::sqrt(Dot(w, w)) <= tolerance * std::sqrt(Dot(v, v));
}

int FirstDependentRow(const std::vector<std::vector<double>>& rows, double tolerance) {
    std::vector<std::vector<double>> earlier;
    std::vector<double> lambda;
    for (std::size_t m = 0; m < rows.size(); ++m) {
        if (InSpan(earlier, rows[m], lambda, tolerance)) return static_cast<int>(m);
        earlier.push_back(rows[m]);
    }
    return -1;
}

}  // namespace engine
