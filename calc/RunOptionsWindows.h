#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"

class UIW_REAL;
class UIW_INTEGER;
class UIW_PROMPT;

/// Names of the surface models 1 to 4 (index 0: no model).
extern const char* const gSurfaceModelNames[5];

/// Faraday's constant as the triple-layer capacitances are scaled with (C/mol).
constexpr double kCapacitanceScale = 96500.0;

/// True when the engine input's template for the value reads back as the same value.
bool EngineInputCarries(double value, const char* format);

/// The message for the first convergence criterion the engine input cannot carry (one
/// significant digit for the epsilons, two decimals for the threshold); empty when all can.
std::string CriteriaRefusal(double massBalanceEpsilon, double ionicStrengthEpsilon,
                            double reportThreshold);

/// The message for the first surface parameter of a model the engine input cannot carry (the
/// area with one decimal, the solids with three, or two from 1000 g/l, the capacitances with three
/// digits; a triple-layer capacitance as the engine descales it, shown with three digits); empty
/// when all can.
std::string SurfaceRefusal(int model, double area, double solids, double c1, double c2);

/// True when a triple-layer capacitance (F/m2) comes back from the engine input's scaled form
/// with the same three digits.
bool TripleLayerCarries(double shown, double area, double solids);

/// A capacitance as shown (F/m2) from its stored form: for the triple layer stored x 96500 /
/// (area x solids), 0 when that product is 0; for the other models the stored value.
double ShownCapacitance(int model, double stored, double area, double solids);

/// The stored form of a shown capacitance with the area and solids being stored; for the triple
/// layer with a product of 0 the old stored value stays.
double StoredCapacitance(int model, double shown, double area, double solids, double old);

/// "Convergence Criteria": the engine's convergence values, stored on OK when the engine input
/// can carry them (else a message and the window stays).
class ConvergenceCriteriaWindow : public UIW_WINDOW {
  public:
    static constexpr const char* kStringId = "CRITERIA";
    static constexpr int kHelpContext = 40;

    ConvergenceCriteriaWindow();
    /// OK, Cancel and Help; the rest goes to the kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    UIW_REAL* MassBalanceField() const { return massBalance_; }
    UIW_REAL* IonicStrengthField() const { return ionicStrength_; }
    UIW_REAL* ThresholdField() const { return threshold_; }
    UIW_INTEGER* IterationsField() const { return iterations_; }

  private:
    double massBalanceValue_ = 0.0;
    double ionicStrengthValue_ = 0.0;
    double thresholdValue_ = 0.0;
    int iterationsValue_ = 0;
    UIW_REAL* massBalance_ = nullptr;
    UIW_REAL* ionicStrength_ = nullptr;
    UIW_REAL* threshold_ = nullptr;
    UIW_INTEGER* iterations_ = nullptr;
};

/// "Surface Adsorption Modeling Parameters": the parameters of the current surface model (1 to
/// 4) with the check list of its pre-run conditions; stored on OK when the engine input can
/// carry them.
class SurfaceParametersWindow : public UIW_WINDOW {
  public:
    static constexpr const char* kStringId = "SURFACE_PARAMETERS";
    static constexpr int kHelpContext = 290;
    /// The check list's labels ("&&" shows as "&").
    static const char* const kCheckLabels[9];

    /// The window of the current model; the model must be 1 to 4.
    SurfaceParametersWindow();
    /// OK, Cancel and Help; the rest goes to the kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    UIW_REAL* AreaField() const { return area_; }
    UIW_REAL* SolidsField() const { return solids_; }
    UIW_REAL* C1Field() const { return c1_; }
    UIW_REAL* C2Field() const { return c2_; }
    /// Lines (1-based) of the check list marked "OK:".
    const std::string& CheckedLines() const { return checked_; }

  private:
    /// The check list of a model (1 to 4): its labels by the model's entries, "OK:" before each
    /// condition that holds now.
    void InitCheckList(int model);

    int model_ = 0;
    double areaValue_ = 0.0;
    double solidsValue_ = 0.0;
    double c1Value_ = 0.0;
    double c2Value_ = 0.0;
    UIW_REAL* area_ = nullptr;
    UIW_REAL* solids_ = nullptr;
    UIW_REAL* c1_ = nullptr;
    UIW_REAL* c2_ = nullptr;
    std::string checked_;
};
