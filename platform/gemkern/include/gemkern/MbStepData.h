#pragma once
// How finely a curve or a surface is turned into straight pieces.

// ist_SpaceStep: the step is a sag, the largest distance allowed between a
// chord (or triangle) and the exact shape.
enum MbeStepType { ist_SpaceStep = 1 };

class MbStepData {
public:
  // The default step: a sag of 0.1 mm.
  MbStepData() = default;
  // A sag below minSag (zero, negative and NaN included) counts as minSag.
  MbStepData(int type, double sag) : m_type(static_cast<MbeStepType>(type)), m_sag(sag) {}

  MbeStepType GetStepType() const { return m_type; }
  double GetSag() const { return m_sag >= minSag ? m_sag : minSag; }

  static constexpr double minSag = 1.0e-3;

private:
  MbeStepType m_type = ist_SpaceStep;
  double m_sag = 0.1;
};
