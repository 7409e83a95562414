#pragma once

/// One pH of the reference sorption edge of 1e-6 M cadmium on hydrous ferric oxide (diffuse-layer
/// model, 0.1 M NaNO3): totals, concentrations in mol/L, surface charge in C/m2, potential in V.
struct CadmiumEdgeRow {
    double ph, sodium, dissolvedCd, freeCd, strongCd, weakCd, strongOH, weakOH, strongOH2, weakOH2,
        strongO, weakO, sigma, psi;
};

/// The reference results at pH 5 to 8, as the independent program printed them.
inline constexpr CadmiumEdgeRow kCadmiumSorptionEdge[] = {
    {5.0, 9.9881e-02, 9.9851e-07, 8.9041e-07, 1.4695e-09, 2.5082e-11, 2.0388e-06, 8.1575e-05,
     2.9272e-06, 1.1712e-04, 3.2530e-08, 1.3016e-06, 0.2145, 0.1262},
    {6.0, 9.9939e-02, 9.2345e-07, 8.2346e-07, 7.5249e-08, 1.3036e-09, 3.1625e-06, 1.2843e-04,
     1.6209e-06, 6.5827e-05, 1.4135e-07, 5.7403e-06, 0.1114, 0.09348},
    {7.0, 9.9977e-02, 1.9875e-07, 1.7718e-07, 7.8535e-07, 1.5896e-08, 3.1409e-06, 1.4904e-04,
     7.8628e-07, 3.7309e-05, 2.8743e-07, 1.3639e-05, 0.04512, 0.05274},
    {8.0, 1.0000e-01, 4.0488e-09, 3.5983e-09, 9.7528e-07, 2.0672e-08, 3.0892e-06, 1.5350e-04,
     4.8080e-07, 2.3890e-05, 4.5471e-07, 2.2593e-05, 0.004190, 0.005790},
};
