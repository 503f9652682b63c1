#include "Flow_Fixture.h"

#include "analysis/Wall_Filter.h"

namespace {

// The emissions on [-1, 1]: any polynomial in n is one in t.
double T_Of(int32_t N, int32_t M) {
  return (2.0 * M - (N - 1)) / (N - 1);
}

// A polynomial of degree Degree over N emissions with seeded coefficients of size Size.
std::vector<std::complex<double>> Polynomial(int32_t N, int32_t Degree, double Size,
                                             uint64_t Seed) {
  std::vector<std::complex<double>> A;
  for (int32_t J = 0; J <= Degree; ++J)
    A.push_back(Size / (Degree + 1) * Noise(Seed, 0, 0, J) / 3.0);
  std::vector<std::complex<double>> P(static_cast<size_t>(N));
  for (int32_t M = 0; M < N; ++M)
    for (int32_t J = Degree; J >= 0; --J)
      P[size_t(M)] = P[size_t(M)] * T_Of(N, M) + A[size_t(J)];
  return P;
}

double Largest(const std::vector<std::complex<double>>& Z) {
  double L = 0;
  for (const std::complex<double>& V : Z)
    L = std::max(L, std::abs(V));
  return L;
}

const int32_t Lengths[] = {3, 4, 5, 6, 7, 10, 31, 100, 1000, 4096, 16380};

} // namespace

TEST(Wall_Filter_Test, Polynomials_Up_To_The_Degree_Are_Removed_Exactly) {
  // Tolerance: 1e-10 of the polynomial's largest value, rounding over 16 380 emissions.
  for (int32_t N : Lengths)
    for (int32_t K = 0; K <= Wall_Degree_Max; ++K) {
      SCOPED_TRACE(testing::Message() << "N " << N << " poly:" << K);
      const TWall_Basis Basis = Make_Wall_Basis(N, K);
      for (int32_t Degree = 0; Degree <= K; ++Degree) {
        std::vector<std::complex<double>> P = Polynomial(N, Degree, 3e4, uint64_t(N * 10 + K));
        const double Size = Largest(P);
        Remove_Wall(Basis, P.data());
        EXPECT_LE(Largest(P), 1e-10 * Size) << "degree " << Degree;
      }
    }
}

TEST(Wall_Filter_Test, What_Is_Left_Is_The_Least_Squares_Residual) {
  // z = polynomial of degree K + noise; r = filtered z. The least-squares residual is the one r
  // with both: r orthogonal to 1, t, ..., t^K, and z - r a polynomial of degree K at most, whose
  // (K+1)-th differences vanish. Tolerances: 1e-10 of the sizes involved.
  for (int32_t N : Lengths)
    for (int32_t K = 0; K <= Wall_Degree_Max; ++K) {
      if (N <= K + 1)
        continue;
      SCOPED_TRACE(testing::Message() << "N " << N << " poly:" << K);
      std::vector<std::complex<double>> Z = Polynomial(N, K, 2e4, uint64_t(N + K));
      for (int32_t M = 0; M < N; ++M)
        Z[size_t(M)] += 300.0 * Noise(7, K, M, N);
      std::vector<std::complex<double>> R = Z;
      Remove_Wall(Make_Wall_Basis(N, K), R.data());
      double R_Norm = 0;
      for (const std::complex<double>& V : R)
        R_Norm += std::norm(V);
      R_Norm = std::sqrt(R_Norm);
      EXPECT_GT(R_Norm, 100.0 * std::sqrt(N - K - 1)) << "the noise stays";
      for (int32_t J = 0; J <= K; ++J) {
        std::complex<double> Dot = 0;
        double T_Norm = 0;
        for (int32_t M = 0; M < N; ++M) {
          const double Tj = std::pow(T_Of(N, M), J);
          Dot += R[size_t(M)] * Tj;
          T_Norm += Tj * Tj;
        }
        EXPECT_LE(std::abs(Dot), 1e-10 * R_Norm * std::sqrt(T_Norm)) << "against t^" << J;
      }
      std::vector<std::complex<double>> Fit(static_cast<size_t>(N));
      for (size_t M = 0; M < Fit.size(); ++M)
        Fit[M] = Z[M] - R[M];
      const double Size = Largest(Fit);
      for (int32_t Step = 0; Step <= K; ++Step)
        for (size_t M = 0; M + 1 < Fit.size() - size_t(Step); ++M)
          Fit[M] = Fit[M + 1] - Fit[M];
      Fit.resize(Fit.size() - size_t(K) - 1);
      EXPECT_LE(Largest(Fit), 1e-10 * Size) << "z - r is of degree " << K << " at most";
    }
}

TEST(Wall_Filter_Test, Too_Few_Emissions_Leave_Nothing) {
  // N <= K + 1: the polynomials of degree K pass through every value.
  for (int32_t K = 0; K <= Wall_Degree_Max; ++K)
    for (int32_t N = 1; N <= K + 1; ++N) {
      SCOPED_TRACE(testing::Message() << "N " << N << " poly:" << K);
      std::vector<std::complex<double>> Z(static_cast<size_t>(N));
      for (int32_t M = 0; M < N; ++M)
        Z[size_t(M)] = 1000.0 * Noise(3, 0, M, N);
      const TWall_Basis Basis = Make_Wall_Basis(N, K);
      EXPECT_EQ(Basis.Degree, N - 1);
      Remove_Wall(Basis, Z.data());
      EXPECT_LE(Largest(Z), 1e-9);
    }
  const TWall_Basis None = Make_Wall_Basis(100, Wall_None);
  EXPECT_EQ(None.Degree, Wall_None);
  EXPECT_TRUE(None.Q.empty());
}
