#include "Wall_Filter.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(const std::vector<double>& A, const std::vector<double>& B) {
  double S = 0;
  for (size_t N = 0; N < A.size(); ++N)
    S += A[N] * B[N];
  return S;
}

} // namespace

TWall_Basis Make_Wall_Basis(int32_t N, int32_t Degree) {
  TWall_Basis Basis;
  if (Degree < 0 || N < 1)
    return Basis;
  Basis.N = N;
  Basis.Degree = std::min(Degree, N - 1);
  const size_t Count = size_t(N), Terms = size_t(Basis.Degree) + 1;
  // The emissions on [-1, 1] keep the polynomials' values of one size whatever N.
  std::vector<double> T(Count, 0.0);
  for (size_t K = 0; K < Count && N > 1; ++K)
    T[K] = (2.0 * double(K) - (N - 1)) / (N - 1);
  std::vector<std::vector<double>> P(Terms);
  P[0].assign(Count, 1 / std::sqrt(double(N)));
  for (size_t K = 1; K < Terms; ++K) {
    std::vector<double>& V = P[K];
    V.resize(Count);
    for (size_t M = 0; M < Count; ++M)
      V[M] = T[M] * P[K - 1][M];
    // Twice is enough: the second pass takes what rounding left of the first.
    for (int Pass = 0; Pass < 2; ++Pass)
      for (size_t J = 0; J < K; ++J) {
        const double C = Dot(V, P[J]);
        for (size_t M = 0; M < Count; ++M)
          V[M] -= C * P[J][M];
      }
    const double Norm = std::sqrt(Dot(V, V));
    for (double& X : V)
      X /= Norm;
  }
  Basis.Q.resize(Count * Terms);
  for (size_t M = 0; M < Count; ++M)
    for (size_t K = 0; K < Terms; ++K)
      Basis.Q[M * Terms + K] = P[K][M];
  return Basis;
}

void Remove_Wall(const TWall_Basis& Basis, std::complex<double>* Z) {
  const size_t Terms = size_t(Basis.Degree + 1), Count = size_t(Basis.N);
  // All coefficients from the series as it comes, as the block's correlations take them.
  std::vector<std::complex<double>> C(Terms);
  for (size_t M = 0; M < Count; ++M)
    for (size_t K = 0; K < Terms; ++K)
      C[K] += Basis.Q[M * Terms + K] * Z[M];
  for (size_t M = 0; M < Count; ++M)
    for (size_t K = 0; K < Terms; ++K)
      Z[M] -= C[K] * Basis.Q[M * Terms + K];
}
