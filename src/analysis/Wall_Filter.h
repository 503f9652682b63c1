// The wall filter: the projection of a gate's series off the polynomials of low degree over the
// emissions, through an orthonormal basis of them.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

// The discrete orthonormal polynomials of degree 0 to Degree over N emissions (Gram polynomials),
// built in double with the step of each from the one before and a full reorthogonalisation, so
// that they stay orthonormal to rounding for any N a block can hold.
struct TWall_Basis {
  int32_t Degree = -1; // -1: no filter
  int32_t N = 0;
  // Q[n * (Degree + 1) + k]: polynomial k at emission n + 1.
  std::vector<double> Q;
};

// Degree -1 gives the empty basis (no filter). N values hold no more than N independent
// polynomials: with N <= Degree the basis stops at degree N - 1 and the filter leaves nothing.
TWall_Basis Make_Wall_Basis(int32_t N, int32_t Degree);

// Removes from Z[0..N-1] its least-squares fit by the basis's polynomials.
void Remove_Wall(const TWall_Basis& Basis, std::complex<double>* Z);
