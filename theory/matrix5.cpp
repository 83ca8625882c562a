/*
 * Inverts 5 × 5 matrices and measures how good the result is. invert5 gives a first inverse by
 * elimination, refineInverse reduces its rounding error, and inverseResidual reports what is left,
 * leaving the verdict to the caller. The functions share no state and return new values. The 3 × 3
 * pair belongs together as well: det3 set against det3Magnitude shows how much of the determinant
 * was lost to cancellation.
 */
#include "theory/matrix5.h"

#include <cmath>
#include <utility>

namespace kesh {

Matrix5 identity5() {
    Matrix5 m{};
    for (int i = 0; i < 5; ++i) at(m, i, i) = 1.0;
    return m;
}

Matrix5 product5(const Matrix5& a, const Matrix5& b) {
    // Built apart from both operands, so the result may replace either of them.
    Matrix5 r{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 5; ++k) sum += at(a, i, k) * at(b, k, j);
            at(r, i, j) = sum;
        }
    return r;
}

Matrix5 twoIdentityMinus(const Matrix5& x) {
    Matrix5 r{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) at(r, i, j) = (i == j ? 2.0 : 0.0) - at(x, i, j);
    return r;
}

std::optional<Matrix5> invert5(const Matrix5& a) {
    Matrix5 w = a;
    Matrix5 b = identity5();
    std::array<int, 5> perm{};
    for (int i = 0; i < 5; ++i) {
        // If the diagonal entry is NaN, no comparison below succeeds, so it stays the pivot and is
        // rejected by the finiteness test.
        int pivot = i;
        double best = std::fabs(at(w, i, i));
        for (int r = i + 1; r < 5; ++r)
            if (std::fabs(at(w, r, i)) >= best) {
                best = std::fabs(at(w, r, i));
                pivot = r;
            }
        perm[i] = pivot;
        for (int j = 0; j < 5; ++j) std::swap(at(w, i, j), at(w, pivot, j));
        const double p = at(w, i, i);
        if (p == 0.0 || !std::isfinite(p)) return std::nullopt;
        for (int j = 0; j < 5; ++j) {
            if (j == i) continue;
            // Adding f times column i clears entry (i, j): with p = 2 and an entry of 3, f = -1.5
            // and 3 - 1.5 · 2 = 0. f is fixed before the loop because the loop overwrites that
            // entry. b takes the same column steps but not the row exchanges.
            const double f = -at(w, i, j) / p;
            for (int r = 0; r < 5; ++r) {
                at(w, r, j) += f * at(w, r, i);
                at(b, r, j) += f * at(b, r, i);
            }
        }
    }
    // w is now diagonal and its entries are the pivots already found nonzero, so the division is
    // defined. After this scaling b inverts the row-exchanged matrix, not yet a itself.
    for (int i = 0; i < 5; ++i) {
        const double scale = 1.0 / at(w, i, i);
        for (int r = 0; r < 5; ++r) at(b, r, i) *= scale;
    }
    // The column exchanges, last first, undo the row exchanges made on w.
    for (int i = 4; i >= 0; --i)
        for (int r = 0; r < 5; ++r) std::swap(at(b, r, i), at(b, r, perm[i]));
    return b;
}

Matrix5 refineInverse(const Matrix5& a, Matrix5 b, int steps) {
    // If a · b = I - E, one step gives I - E², so an error near 1e-4 drops to about 1e-8 until
    // rounding takes over. This helps only a b that is already close; a large E grows instead.
    for (int k = 0; k < steps; ++k) b = product5(b, twoIdentityMinus(product5(a, b)));
    return b;
}

double inverseResidual(const Matrix5& a, const Matrix5& b) {
    const Matrix5 r = product5(a, b);
    double worst = 0.0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const double d = std::fabs(at(r, i, j) - (i == j ? 1.0 : 0.0));
            // Without this return a NaN would fail the comparison below and be passed over, and a
            // ruined inverse could report a small residual.
            if (std::isnan(d)) return d;  // no tolerance accepts it
            if (d > worst) worst = d;
        }
    return worst;
}

double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a * (e * i - f * h) + b * (f * g - i * d) + c * (h * d - e * g);
}

double det3Magnitude(double a, double b, double c, double d, double e, double f, double g, double h,
                     double i) {
    using std::fabs;
    // For the rows (1 1 0), (1 1 0), (0 0 1) det3 gives 1 - 1 = 0 while this gives 2, which shows
    // that the products cancelled rather than being small themselves.
    return fabs(a) * (fabs(e * i) + fabs(f * h)) + fabs(b) * (fabs(f * g) + fabs(i * d)) +
           fabs(c) * (fabs(h * d) + fabs(e * g));
}

}  // namespace kesh
