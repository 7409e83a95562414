#pragma once

/// Fills index[0..n-1] with a 1-based permutation so that keys[index[k] - 1] ascend (heap sort;
/// equal keys come out in the order the fixed heap steps give). n = 0 leaves index untouched.
void IndexSortDoubles(int* index, const double* keys, int n);
