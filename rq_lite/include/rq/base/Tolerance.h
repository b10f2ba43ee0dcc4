// The length tolerances of the whole library and its fixed numerical constants.
//
// Every length tolerance derives from one model size (1000 until SetModelSize is called):
// SamePoint_ = size / 1e9, LargeSamePoint_ = size / 1e7, DivideByZero_ = size / 1e11,
// DefaultCurveFit_ = size / 1e7, DefaultSurfaceFit_ = size / 1e6. Callers read them at the
// time of each test, so a new model size changes every tolerance at once.
//
// Threads: the values are plain globals without a lock. The application sets the model
// size once, before it builds geometry and before it starts work on several threads;
// afterwards they are only read. No operation checks its input or fails.
#ifndef RQ_BASE_TOLERANCE_H
#define RQ_BASE_TOLERANCE_H

namespace RQ
{

class IntervalVector3D;

class Tolerance
{
public:
  // Divisors of the model size.
  static constexpr double LargeSamePoint_Ratio_ = 1e7;
  static constexpr double SamePoint_Ratio_ = 1e9;
  static constexpr double DivideByZero_Ratio_ = 1e11;
  static constexpr double DefaultCurveFit_Ratio_ = 1e7;
  static constexpr double DefaultSurfaceFit_Ratio_ = 1e6;
  static constexpr double AbsPrecision_Ratio_ = 1e11;

  // Fixed constants.
  static constexpr double Convergence = 1e-9;
  static constexpr double AbsPrecision = 1e-11;
  static constexpr double MinRationalWeight = 1e-9;
  static constexpr double SameAngle_Radians = 1e-9;
  static constexpr double SameAngle = 5.7295779513082324e-08; // SameAngle_Radians in degrees
  static constexpr double AbsSameAngle_Radians = 1e-11;
  static constexpr double Infinity = 1e11; // a distance standing for unbounded

  // The model size and the tolerances derived from it (constant-initialised at load).
  static inline double ModelSize_ = 1000.0;
  static inline double LargeSamePoint_ = 1000.0 / LargeSamePoint_Ratio_;
  static inline double SamePoint_ = 1000.0 / SamePoint_Ratio_;
  static inline double DivideByZero_ = 1000.0 / DivideByZero_Ratio_;
  static inline double DefaultCurveFit_ = 1000.0 / DefaultCurveFit_Ratio_;
  static inline double DefaultSurfaceFit_ = 1000.0 / DefaultSurfaceFit_Ratio_;

  // Stores the size and recomputes the five derived tolerances; no check on the value.
  static void SetModelSize(double size);

  static double GetModelSize() { return ModelSize_; }
  static double GetLargeSamePoint() { return LargeSamePoint_; }
  static double GetSamePoint() { return SamePoint_; }
  static double GetDivideByZero() { return DivideByZero_; }
  static double GetDefaultCurveFit() { return DefaultCurveFit_; }
  static double GetDefaultSurfaceFit() { return DefaultSurfaceFit_; }
  static double GetLargeSamePoint_Ratio() { return LargeSamePoint_Ratio_; }
  static double GetSamePoint_Ratio() { return SamePoint_Ratio_; }

  // The box from minus to plus the model size on each of the three axes.
  static void GetModelSizeExtentBox(IntervalVector3D& box);
};

} // namespace RQ

#endif
