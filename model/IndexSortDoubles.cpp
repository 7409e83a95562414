#include "model/IndexSortDoubles.h"

void IndexSortDoubles(int* index, const double* keys, int n) {
    if (n <= 0) return;
    if (n == 1) {
        index[0] = 1;
        return;
    }
    // The steps run 1-based: at(i) is index[i - 1], key(k) is keys[k - 1].
    auto at = [index](int i) -> int& { return index[i - 1]; };
    auto key = [keys](int k) { return keys[k - 1]; };
    for (int i = 1; i <= n; ++i) at(i) = i;
    int l = n / 2 + 1;
    int r = n;
    for (;;) {
        int t;
        if (l > 1) {
            --l;
            t = at(l);
        } else {
            t = at(r);
            at(r) = at(1);
            if (--r == 1) {
                at(1) = t;
                return;
            }
        }
        const double q = key(t);
        int i = l;
        int j = 2 * l;
        while (j <= r) {
            // Keys that do not compare (NaN) take the right child, as "less than" would not.
            if (j < r && !(key(at(j)) >= key(at(j + 1)))) ++j;
            if (key(at(j)) > q) {
                at(i) = at(j);
                i = j;
                j *= 2;
            } else {
                j = r + 1;
            }
        }
        at(i) = t;
    }
}
