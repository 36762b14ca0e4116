// Points and vectors of the plane.

#include <gemkern/MbCartPoint.h>
#include <gemkern/MbMatrix.h>
#include <gemkern/MbVector.h>

void MbVector::Transform(const MbMatrix& matrix) { *this = matrix.Apply(*this); }

void MbCartPoint::Transform(const MbMatrix& matrix) { *this = matrix.Apply(*this); }
