// The engine on the generated thermodynamic database: the reference cases built from the real rows
// of data/therm/species.txt, chosen as the database scan chooses them (every species whose
// components are all in the problem), so that the data's sign conventions meet the engine's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineRun.h"
#include "tests/engine/CadmiumSorptionEdge.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SolveHelper.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;

// Component ids of the generated component list.
constexpr int kElectron = engine::kElectronId;
// These ids must match the rows of components.txt: FromDatabase looks names and charges up by
// them, and Select admits species by them.
constexpr int kAlData = 8;
constexpr int kCaData = 14;
constexpr int kCdData = 16;
constexpr int kClData = 17;
constexpr int kCO3Data = 23;
constexpr int kFe2Data = 27;
constexpr int kFe3Data = 33;
constexpr int kNO3Data = 43;
constexpr int kNaData = 44;
constexpr int kCoul = engine::kCoulombicId;
// The two site components of the cadmium sorption cases, whose species appear as Fe(st)... and
// Fe(wk)....
constexpr int kStrong = 140;
constexpr int kWeak = 141;

// Species ids given to the fixed entities the tests add themselves. They are not taken from the
// species table.
constexpr unsigned kWaterEntity = 500001;
constexpr unsigned kPhEntity = 500002;
constexpr unsigned kPeEntity = 500004;
// A tolerance on log10 values: 0.01 in the log is about 2.3% in the concentration, since 10^0.01 =
// 1.0233.
constexpr double kLogTolerance = 0.01;

// Converts the reference concentrations to log10, so they can be compared with LogC and LogFree.
double L(double x) {
    return std::log10(x);
}

struct DataComponent {
    std::string name;
    int charge = 0;
};

struct DataSpecies {
    unsigned id = 0;
    int type = 0;
    std::string name;
    double logK = 0.0;
    double deltaH = 0.0;
    std::string formula;
    std::vector<std::pair<int, double>> coefficients;
};

// getline with '\t' keeps an empty field between two adjacent tabs, but a trailing tab produces no
// final empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// Strips '\r' so CRLF files read the same as LF files, and skips empty lines and lines starting
// with '#'. A file that cannot be opened yields no lines, and Loaded then reports the tables as
// missing.
std::vector<std::string> DataLines(const std::string& name) {
    std::ifstream in(std::string(TAVRIX_SOURCE_DIR) + "/data/therm/" + name);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// The generated component list and species table, read once.
class ThermData {
  public:
    // Component rows are id, name and charge; a later row with the same id replaces an earlier
    // one. Species rows have seven tab-separated columns, and the last holds "id:value" pairs
    // separated by whitespace. Rows with too few columns are skipped.
    ThermData() {
        for (const std::string& line : DataLines("components.txt")) {
            std::vector<std::string> f = SplitTabs(line);
            if (f.size() < 3) continue;
            components_[std::stoi(f[0])] = {f[1], std::stoi(f[2])};
        }
        for (const std::string& line : DataLines("species.txt")) {
            std::vector<std::string> f = SplitTabs(line);
            if (f.size() < 7) continue;
            DataSpecies s;
            s.id = static_cast<unsigned>(std::stoul(f[0]));
            s.type = std::stoi(f[1]);
            // A name of "NULL" is replaced by the formula, so every species can be looked up by
            // name.
            s.name = f[2] == "NULL" ? f[5] : f[2];
            s.logK = std::stod(f[3]);
            s.deltaH = std::stod(f[4]);
            s.formula = f[5];
            std::istringstream pairs(f[6]);
            std::string pair;
            while (pairs >> pair) {
                std::size_t colon = pair.find(':');
                s.coefficients.push_back(
                    {std::stoi(pair.substr(0, colon)), std::stod(pair.substr(colon + 1))});
            }
            species_.push_back(s);
        }
    }

    bool Loaded() const { return !components_.empty() && !species_.empty(); }
    // map::at throws std::out_of_range for an id that is not in the component list.
    const DataComponent& Component(int id) const { return components_.at(id); }

    // Every species whose components are all among the ids, in table order.
    std::vector<DataSpecies> Select(const std::set<int>& ids) const {
        std::vector<DataSpecies> out;
        for (const DataSpecies& s : species_) {
            bool inside = true;
            for (const auto& c : s.coefficients) inside = inside && ids.count(c.first) > 0;
            if (inside) out.push_back(s);
        }
        return out;
    }

  private:
    std::map<int, DataComponent> components_;
    std::vector<DataSpecies> species_;
};

// A function-local static: the tables are read on the first call and then shared by every test.
const ThermData& Data() {
    static const ThermData data;
    return data;
}

// The name is cut or padded to exactly 20 characters, the fixed width of a species name. Each
// coefficient's component id is replaced by its index among the problem's components. A
// coefficient whose component is absent is dropped without notice, so components must be added
// before species.
void AddSpecies(ProblemBuilder& b, int type, unsigned id, const std::string& name, double logK,
                double deltaH, const std::vector<std::pair<int, double>>& coefficients) {
    engine::Species s;
    s.id = id;
    s.name = name.substr(0, 20);
    s.name.resize(20, ' ');
    s.type = static_cast<engine::SpeciesType>(type);
    s.logK = logK;
    s.deltaH = deltaH;
    for (const auto& [componentId, value] : coefficients) {
        for (std::size_t c = 0; c < b.Problem().components.size(); ++c) {
            if (b.Problem().components[c].id == componentId)
                s.coefficients.push_back({static_cast<int>(c), value});
        }
    }
    b.Problem().species.push_back(s);
}

// A problem of H2O, H(+) and the given components with their totals, the species the scan of
// the database gives for them, the water fixed entity and, when ph > 0, a fixed pH. Database
// solids named in mayPrecipitate enter as dissolved solids (type 5), every other solid and gas as
// a species not considered (type 6).
ProblemBuilder FromDatabase(const std::vector<std::pair<int, double>>& totals,
                            const std::set<std::string>& mayPrecipitate, double ph) {
    // Water and H(+) always enter with totals of 0. Their names come from the component list;
    // their charges are given here.
    const ThermData& data = Data();
    ProblemBuilder b;
    std::set<int> ids = {kWaterId, kProtonId};
    b.Component(kWaterId, data.Component(kWaterId).name, 0, 0.0);
    b.Component(kProtonId, data.Component(kProtonId).name, 1, 0.0);
    for (const auto& [id, total] : totals) {
        b.Component(id, data.Component(id).name, data.Component(id).charge, total);
        ids.insert(id);
    }
    for (const DataSpecies& s : data.Select(ids)) {
        int type = s.type;
        // Type 5 in the table marks a solid. It stays 5 only when its name is listed, so an empty
        // set turns every solid into type 6.
        if (type == 5 && mayPrecipitate.count(s.name) == 0) type = 6;
        AddSpecies(b, type, s.id, s.name, s.logK, s.deltaH, s.coefficients);
    }
    // The water entity is added after the database species, so it is never selected from the
    // table.
    AddSpecies(b, 3, kWaterEntity, "H2O", 0.0, 0.0, {{kWaterId, 1.0}});
    // A ph of 0 or less adds no pH entity, which leaves the pH free for the electroneutrality
    // cases.
    if (ph > 0.0) AddSpecies(b, 3, kPhEntity, "pH", ph, 0.0, {{kProtonId, 1.0}});
    // Tighter epsilons than the defaults, so results can be compared to four significant figures.
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-7;
    b.Options().ionicStrengthEpsilon = 1e-7;
    return b;
}

// The id of the database species of that name (the table's own name, without charge).
unsigned Id(const std::string& name) {
    for (const DataSpecies& s :
         Data().Select({1, 2, 3, 8, 14, 16, 17, 23, 27, 33, 43, 44, 139, 140, 141})) {
        if (s.name == name) return s.id;
    }
    ADD_FAILURE() << "no species " << name << " in the database";
    return 0;
}

class DatabaseCases : public ::testing::Test {
  protected:
    // An ASSERT in SetUp ends the test before its body runs when the tables are missing.
    void SetUp() override {
        ASSERT_TRUE(Data().Loaded()) << "data/therm tables not found under " << TAVRIX_SOURCE_DIR;
    }
};

TEST_F(DatabaseCases, ClosedCarbonateByElectroneutrality) {
    ProblemBuilder b = FromDatabase({{kCO3Data, 2e-3}, {kNaData, 2e-3}}, {}, 0.0);
    // With no pH entity, electroneutrality sets the pH.
    b.Options().electroneutrality = 1;
    Solved s(b.Problem());
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    EXPECT_NEAR(s.PH(), 8.2708, 0.01);
    EXPECT_NEAR(s.IonicStrength(), 2.01727e-3, 0.02 * 2.01727e-3);
    // The carbonate values add up to the total: 1.9551e-3 + 2.2426e-5 + 1.9853e-5 + 6.051e-7 +
    // 1.988e-6 = 1.99997e-3, against a total of 2e-3.
    EXPECT_NEAR(s.LogFree(kCO3Data), L(1.9853e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("HCO3")), L(1.9551e-03), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("H2CO3")), L(2.2426e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("NaCO3")), L(6.0510e-07), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("NaHCO3")), L(1.9880e-06), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("OH")), L(1.9742e-06), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kNaData), L(1.9974e-03), kLogTolerance);
    // A gas's log C is its log partial pressure: Henry's law for CO2 at 25 C, log KH = -1.47.
    EXPECT_NEAR(s.LogC(Id("CO2 (g)")), L(2.2426e-05) + 1.47, 0.02);
}

// Calcite in excess and the atmosphere's CO2 (10^-3.5 atm) as fixed entities, pH by
// electroneutrality: the textbook open system, pH 8.26 and 0.49 mmol/L of calcium. A fixed
// entity's log K carries its fixed activity or pressure: log K - log P.
TEST_F(DatabaseCases, CalciteOpenToAtmosphericCo2) {
    // Totals of 0 for calcium and carbonate: what dissolves comes only from the two fixed
    // entities.
    ProblemBuilder b = FromDatabase({{kCaData, 0.0}, {kCO3Data, 0.0}}, {}, 0.0);
    const unsigned calcite = Id("Calcite");
    const unsigned gas = Id("CO2 (g)");
    for (engine::Species& s : b.Problem().species) {
        if (s.id == calcite) s.type = engine::SpeciesType::kFixed;
        if (s.id == gas) {
            s.type = engine::SpeciesType::kFixed;
            // Subtracting log P = -3.5 raises the gas's log K by 3.5.
            s.logK -= -3.5;
        }
    }
    b.Options().electroneutrality = 1;
    Solved s(b.Problem());
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    EXPECT_NEAR(s.PH(), 8.26, 0.05);
    EXPECT_NEAR(L(s.Dissolved(kCaData)), L(4.9e-4), 0.05);
    // Electroneutrality is checked directly, not through the pH alone.
    EXPECT_NEAR(s.ChargeInSolution(), 0.0, 1e-9);
}

// The data's enthalpies (kJ/mol) moved by van 't Hoff: neutral water has pH = pKw / 2, with the
// measured pKw 14.535 at 10 C and 13.262 at 50 C.
TEST_F(DatabaseCases, NeutralWaterAtOtherTemperatures) {
    struct Case {
        double temperature, ph;
    };
    // Each reference pH is half of pKw: 14.535 / 2 = 7.2675 at 10 C, 13.262 / 2 = 6.631 at 50 C,
    // and 6.9985 corresponds to pKw 13.997 at 25 C.
    const Case cases[] = {{10.0, 7.2675}, {25.0, 6.9985}, {50.0, 6.631}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        // No totals, so the system holds only water, H(+) and their species.
        ProblemBuilder b = FromDatabase({}, {}, 0.0);
        b.Options().temperature = c.temperature;
        b.Options().temperatureCorrections = 1;
        b.Options().electroneutrality = 1;
        Solved s(b.Problem());
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        EXPECT_NEAR(s.PH(), c.ph, 0.02);
    }
}

// A redox couple as a fixed entity holds its two states at the fixed pe: Fe(3+) + e(-) = Fe(2+)
// with E0 = 0.771 V (log K 13.03); at pe + pH = 20.78 water is in equilibrium with 1 atm of O2
// (2 H2O = O2 + 4 H(+) + 4 e(-), log K -83.1).
TEST_F(DatabaseCases, RedoxCoupleAndOxygenAtFixedPe) {
    struct Case {
        double pe, ph;
    };
    // pe + pH is 14, 20.78 and 7. In the second case, log PO2 = 4 x 20.78 - 83.1 = 0.02, about 1
    // atm.
    const Case cases[] = {{12.0, 2.0}, {13.78, 7.0}, {4.0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pe);
        ProblemBuilder b =
            FromDatabase({{kElectron, 0.0}, {kFe2Data, 1e-5}, {kFe3Data, 1e-5}}, {}, c.ph);
        // The pe entity's log K is the fixed pe, in the same way as the pH entity's log K is the
        // pH.
        AddSpecies(b, 3, kPeEntity, "pe", c.pe, 0.0, {{kElectron, 1.0}});
        const unsigned couple = Id("Fe(III)/Fe(II)");
        for (engine::Species& s : b.Problem().species) {
            if (s.id == couple) s.type = engine::SpeciesType::kFixed;
        }
        b.Options().ionicStrengthMode = engine::IonicStrengthMode::kOff;
        Solved s(b.Problem());
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        // At pe 12 the free Fe(3+) stands at 10^-1.03 of the free Fe(2+).
        EXPECT_NEAR(s.LogFree(kFe3Data) - s.LogFree(kFe2Data), c.pe - 13.03, 0.01);
        // The iron total of 2e-5 must be kept across both states, within a relative 1e-4.
        EXPECT_NEAR(s.Dissolved(kFe2Data) + s.Dissolved(kFe3Data), 2e-5, 2e-5 * 1e-4);
        EXPECT_NEAR(s.LogC(Id("O2 (g)")), 4.0 * (c.pe + c.ph) - 83.1, 0.05);
    }
}

// A calcite amount of 0 means the solid is expected not to precipitate. The two saturation indices
// are checked as the log C of each solid.
struct CalciteCase {
    const char* label;
    std::set<std::string> mayPrecipitate;
    double ph, ionicStrength, dissolvedCa, calcite, freeCa, carbonate, bicarbonate, caco3, cahco3,
        naco3, siCalcite, siAragonite;
};

TEST_F(DatabaseCases, CalciteBeforeAndAfterPrecipitation) {
    // Calcium balances in the second case: 1.5683e-4 dissolved plus 4.8432e-3 as calcite is
    // 4.99998e-3, against a total of 5e-3. Aragonite's index lies 0.18 below calcite's in both
    // cases: 2.6672 - 2.4872 = 0.18.
    const CalciteCase cases[] = {
        {"no solid may precipitate",
         {},
         10.674,
         1.92369e-2,
         5.0e-3,
         0.0,
         2.5303e-03,
         1.8091e-03,
         5.4321e-04,
         2.4390e-03,
         1.4839e-05,
         1.9154e-04,
         2.6672,
         2.4872},
        {"calcite may precipitate",
         {"Calcite"},
         9.92591,
         1.04982e-2,
         1.5683e-04,
         4.8432e-03,
         1.5123e-04,
         5.0901e-05,
         9.3850e-05,
         5.2481e-06,
         1.7333e-07,
         6.2124e-06,
         0.0,
         -0.18},
    };
    for (const CalciteCase& c : cases) {
        SCOPED_TRACE(c.label);
        ProblemBuilder b =
            FromDatabase({{kCaData, 5e-3}, {kClData, 1e-2}, {kCO3Data, 5e-3}, {kNaData, 1e-2}},
                         c.mayPrecipitate, 0.0);
        b.Options().electroneutrality = 1;
        Solved s(b.Problem());
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        const unsigned calcite = Id("Calcite");
        // A solid that precipitated reports type 4. A solid not allowed to precipitate stays type
        // 6.
        EXPECT_EQ(s.Type(calcite), c.calcite > 0.0 ? 4 : 6);
        EXPECT_NEAR(s.PH(), c.ph, 0.01);
        EXPECT_NEAR(s.IonicStrength(), c.ionicStrength, 0.02 * c.ionicStrength);
        EXPECT_NEAR(L(s.Dissolved(kCaData)), L(c.dissolvedCa), kLogTolerance);
        // Calcium and carbonate both have totals of 5e-3, and calcite takes one of each, so their
        // dissolved amounts stay equal. Both are therefore compared with dissolvedCa.
        EXPECT_NEAR(L(s.Dissolved(kCO3Data)), L(c.dissolvedCa), kLogTolerance);
        if (c.calcite > 0.0) {
            EXPECT_NEAR(L(s.Amount(calcite)), L(c.calcite), kLogTolerance);
        }
        EXPECT_NEAR(s.LogFree(kCaData), L(c.freeCa), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kCO3Data), L(c.carbonate), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("HCO3")), L(c.bicarbonate), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("CaCO3")), L(c.caco3), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("CaHCO3")), L(c.cahco3), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("NaCO3")), L(c.naco3), kLogTolerance);
        // A solid's log C is its saturation index, so a solid that is present sits at 0.
        EXPECT_NEAR(s.LogC(calcite), c.siCalcite, kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Aragonite")), c.siAragonite, kLogTolerance);
    }
}

TEST_F(DatabaseCases, GibbsiteAtFixedPh) {
    // The pH is fixed at 7, so no electroneutrality option is set, and the sodium and chloride
    // totals are the reference's.
    ProblemBuilder b = FromDatabase({{kAlData, 1e-4}, {kClData, 3.9388e-4}, {kNaData, 3.9392e-4}},
                                    {"Gibbsite"}, 7.0);
    Solved s(b.Problem());
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    const unsigned gibbsite = Id("Gibbsite");
    EXPECT_EQ(s.Type(gibbsite), 4);
    // The pH is fixed, so it must come back almost exactly.
    EXPECT_NEAR(s.PH(), 7.0, 1e-6);
    EXPECT_NEAR(s.IonicStrength(), 3.94027e-4, 0.02 * 3.94027e-4);
    // The dissolved aluminium is the sum of its species: 2.3978e-13 + 2.1552e-11 + 1.6102e-9 +
    // 3.1623e-9 + 4.1007e-8 = 4.5801e-8. Adding the gibbsite, 9.9954e-5, restores the total of
    // 1e-4.
    EXPECT_NEAR(L(s.Dissolved(kAlData)), L(4.5802e-08), kLogTolerance);
    EXPECT_NEAR(L(s.Amount(gibbsite)), L(9.9954e-05), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kAlData), L(2.3978e-13), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("AlOH")), L(2.1552e-11), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("Al(OH)2")), L(1.6102e-09), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("Al(OH)3")), L(3.1623e-09), kLogTolerance);
    EXPECT_NEAR(s.LogC(Id("Al(OH)4")), L(4.1007e-08), kLogTolerance);
    EXPECT_NEAR(s.LogC(gibbsite), 0.0, kLogTolerance);
}

TEST_F(DatabaseCases, CadmiumSorptionEdgeOnHfo) {
    // Each row supplies a fixed pH, a sodium total and the reference values for that point of the
    // edge.
    for (const CadmiumEdgeRow& r : kCadmiumSorptionEdge) {
        SCOPED_TRACE(r.ph);
        ProblemBuilder b = FromDatabase({{kCdData, 1e-6},
                                         {kNaData, r.sodium},
                                         {kNO3Data, 0.1},
                                         {kCoul, 0.0},
                                         {kStrong, 5e-6},
                                         {kWeak, 2e-4}},
                                        {}, r.ph);
        b.Options().surfaceModel = 2;
        b.Options().area = 600.0;
        b.Options().solids = 0.089;
        Solved s(b.Problem());
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        EXPECT_NEAR(L(s.InSolution(kCdData)), L(r.dissolvedCd), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kCdData), L(r.freeCd), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Fe(st)OCd")), L(r.strongCd), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Fe(wk)OCd")), L(r.weakCd), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kStrong), L(r.strongOH), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kWeak), L(r.weakOH), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Fe(st)OH2")), L(r.strongOH2), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Fe(wk)OH2")), L(r.weakOH2), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Fe(st)O")), L(r.strongO), kLogTolerance);
        EXPECT_NEAR(s.LogC(Id("Fe(wk)O")), L(r.weakO), kLogTolerance);
        engine::PlaneCharges planes = s.Planes();
        // The absolute 1e-4 keeps a width when sigma is near zero, where 2% of it would be almost
        // nothing.
        EXPECT_NEAR(planes.sigma[0], r.sigma, 0.02 * r.sigma + 1e-4);
        EXPECT_NEAR(planes.potential[0], r.psi, 0.002);
    }
}

// With pH by electroneutrality the suspension as a whole is neutral: the solution carries the
// charge that balances the surface's. The reference's sodium total at pH 7 balances the charge of
// its solution and surface to about a tenth of the surface charge, hence the width for the pH.
TEST_F(DatabaseCases, ElectroneutralityCountsTheSurfaceCharge) {
    ProblemBuilder b = FromDatabase({{kCdData, 1e-6},
                                     {kNaData, 9.9977e-02},
                                     {kNO3Data, 0.1},
                                     {kCoul, 0.0},
                                     {kStrong, 5e-6},
                                     {kWeak, 2e-4}},
                                    {}, 0.0);
    b.Options().surfaceModel = 2;
    b.Options().area = 600.0;
    b.Options().solids = 0.089;
    b.Options().electroneutrality = 1;
    Solved s(b.Problem());
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    // The surface must carry a clear positive charge, so that the balance below actually tests the
    // surface term.
    EXPECT_GT(s.SurfaceCharge(), 1e-5);
    // The solution's charge and the surface's charge must cancel.
    EXPECT_NEAR(s.ChargeInSolution() + s.SurfaceCharge(), 0.0, 1e-8);
    EXPECT_NEAR(s.PH(), 7.0, 0.25);
}

// A hard groundwater with every database solid free to precipitate, at fixed pH and by
// electroneutrality: the solid loop ends with every solid present at saturation or undersaturated,
// and the totals are kept.
TEST_F(DatabaseCases, HardWaterWithEverySolidSettles) {
    const std::vector<std::pair<int, double>> totals = {
        {kAlData, 2e-6}, {kCaData, 3e-3}, {kClData, 2e-3},  {kCO3Data, 5e-3},
        {26, 5e-5},      {32, 1e-4},      {kFe3Data, 2e-5}, {35, 1e-3},
        {kNaData, 2e-3}, {48, 1e-3},      {54, 1e-5},       {15, 1e-5}};
    // Gathers the name of every solid among the selected species, so FromDatabase keeps them all
    // as type 5.
    std::set<std::string> all;
    std::set<int> ids = {kWaterId, kProtonId};
    for (const auto& t : totals) ids.insert(t.first);
    for (const DataSpecies& s : Data().Select(ids)) {
        if (s.type == 5) all.insert(s.name);
    }
    struct Case {
        const char* label;
        double ph;
    };
    const Case cases[] = {
        {"pH 7.5 fixed", 7.5}, {"pH 9 fixed", 9.0}, {"pH by electroneutrality", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProblemBuilder b = FromDatabase(totals, all, c.ph);
        // Electroneutrality is set only in the case with no fixed pH.
        b.Options().electroneutrality = c.ph > 0.0 ? 0 : 1;
        b.Options().massBalanceEpsilon = 1e-8;
        b.Options().ionicStrengthEpsilon = 1e-6;
        Solved s(b.Problem());
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure() << s.Events();
        int precipitated = 0;
        // A present solid (type 4) must have a non-negative amount and sit at saturation. A solid
        // still at type 5 must not be supersaturated beyond 1e-4.
        for (const engine::SystemSpecies& sp : s.System().species) {
            int type = s.Type(sp.id);
            if (type == 4) {
                ++precipitated;
                EXPECT_GE(s.Amount(sp.id), 0.0) << sp.name;
                EXPECT_NEAR(s.LogC(sp.id), 0.0, 1e-4) << sp.name;
            } else if (type == 5) {
                EXPECT_LE(s.LogC(sp.id), 1e-4) << sp.name;
            }
        }
        EXPECT_GT(precipitated, 0);
        // Mass balance per component: the dissolved amount plus, over every present solid, its
        // coefficient times its amount. componentIds maps a coefficient's index back to the id
        // used in totals.
        for (const auto& [id, total] : totals) {
            double solid = 0.0;
            for (const engine::SystemSpecies& sp : s.System().species) {
                if (s.Type(sp.id) != 4) continue;
                for (const engine::Coefficient& a : sp.coefficients) {
                    if (s.System().componentIds[static_cast<std::size_t>(a.component)] == id)
                        solid += a.value * s.Amount(sp.id);
                }
            }
            EXPECT_NEAR(s.Dissolved(id) + solid, total, 1e-6 * total) << id;
        }
    }
}

// One line of a result file, cut into its columns as the result import cuts them.
struct ResultRow {
    int observation = 0;
    unsigned id = 0;
    std::string name;
    int type = 0;
    double conc = 0.0, logC = 0.0, logK = 0.0, percent = 0.0, coefficient = 0.0;
};

// The first line gives the number of rows per observation. Every other line must be 83 characters,
// cut at fixed offsets whose last column ends at 75 + 8 = 83. A shorter line is reported and
// skipped; a longer one is reported but still cut.
std::vector<ResultRow> ReadResultFile(const std::string& name, int& linesPerObservation) {
    std::istringstream in(ReadWholeFile(name));
    std::string line;
    std::getline(in, line);
    linesPerObservation = std::atoi(line.c_str());
    std::vector<ResultRow> rows;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.size(), 83u) << line;
        if (line.size() < 83) continue;
        ResultRow r;
        r.observation = std::atoi(line.substr(0, 4).c_str());
        r.id = static_cast<unsigned>(std::atol(line.substr(4, 8).c_str()));
        r.name = line.substr(13, 20);
        r.type = std::atoi(line.substr(34, 1).c_str());
        r.conc = std::atof(line.substr(36, 12).c_str());
        r.logC = std::atof(line.substr(48, 11).c_str());
        r.logK = std::atof(line.substr(59, 8).c_str());
        r.percent = std::atof(line.substr(67, 8).c_str());
        r.coefficient = std::atof(line.substr(75, 8).c_str());
        rows.push_back(r);
    }
    return rows;
}

// Returns the first row with that id. When there is none it fails the test and returns nullptr,
// which callers ASSERT against.
const ResultRow* Find(const std::vector<ResultRow>& rows, unsigned id) {
    for (const ResultRow& r : rows) {
        if (r.id == id) return &r;
    }
    ADD_FAILURE() << "no result line for " << id;
    return nullptr;
}

// The word at a 1-based position of the first log line holding the phrase.
double LogWord(const std::string& log, const std::string& phrase, int position) {
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(phrase) == std::string::npos) continue;
        std::istringstream words(line);
        std::string word;
        for (int k = 0; k < position && words >> word; ++k) {
        }
        return std::atof(word.c_str());
    }
    ADD_FAILURE() << "no log line with " << phrase;
    return 0.0;
}

// The whole engine call on the calcite case: what the import and the reports read from its files.
TEST_F(DatabaseCases, CalciteRunLeavesTheReferenceNumbersInItsFiles) {
    // The same problem as the "calcite may precipitate" case, so the files must hold that case's
    // numbers.
    ProblemBuilder b = FromDatabase(
        {{kCaData, 5e-3}, {kClData, 1e-2}, {kCO3Data, 5e-3}, {kNaData, 1e-2}}, {"Calcite"}, 0.0);
    b.Options().electroneutrality = 1;
    // Relative file names from here on resolve inside the scratch directory.
    ScratchDirectory dir;
    // The name before '|' is "calcite", which is the name the log is later read under.
    WriteWholeFile("tvx.1x1", "calcite|\n");
    WriteWholeFile("TVX.0X0", WriteEngineInput(b.Problem()));
    ASSERT_EQ(engine::RunEngine("tvx.1x1"), engine::EngineStatus::kSuccess)
        << ReadWholeFile("calcite.log");

    int count = 0;
    // The file named with calcium's id, 14.
    std::vector<ResultRow> calcium = ReadResultFile("1dex.14", count);
    // The count on the first line must equal the number of rows read.
    ASSERT_EQ(static_cast<int>(calcium.size()), count);
    const ResultRow* calcite = Find(calcium, Id("Calcite"));
    const ResultRow* aragonite = Find(calcium, Id("Aragonite"));
    const ResultRow* total = Find(calcium, 600000 + kCaData);
    ASSERT_TRUE(calcite && aragonite && total);
    EXPECT_EQ(calcite->type, 4);
    EXPECT_NEAR(L(calcite->conc), L(4.8432e-03), kLogTolerance);
    // The expected percentage is 100 x 4.8432e-3 / 5e-3 = 96.864, with a tolerance of 2.3 points.
    EXPECT_NEAR(calcite->percent, 100.0 * 4.8432e-03 / 5e-3, 2.3);
    EXPECT_EQ(aragonite->type, 6);
    EXPECT_NEAR(aragonite->logC, -0.18, kLogTolerance);
    EXPECT_NEAR(L(total->conc), L(1.5683e-04), kLogTolerance);
    double percent = 0.0;
    // Rows of types 1 to 4 must share the whole total. Types 5 and 6 are left out of the sum.
    for (const ResultRow& r : calcium) {
        if (r.type >= 1 && r.type <= 4) percent += r.percent;
    }
    EXPECT_NEAR(percent, 100.0, 0.1);

    std::vector<ResultRow> proton = ReadResultFile("1dex.3", count);
    const ResultRow* activity = Find(proton, 900003);
    ASSERT_TRUE(activity);
    // Its logC is compared with minus the pH of the calcite case, -9.92591.
    EXPECT_NEAR(activity->logC, -9.92591, 0.01);

    const std::string log = ReadWholeFile("calcite.log");
    EXPECT_NEAR(LogWord(log, "IONIC STRENGTH", 4), 1.04982e-2, 0.02 * 1.04982e-2);
    EXPECT_NEAR(LogWord(log, "TOTAL CHARGE IN SOLUTION", 6), 0.0, 1e-9);
    EXPECT_EQ(LogWord(log, "Observation Number", 3), 1.0);
}

// Water under air through the engine call with temperature corrections: O2 (g) a fixed entity at
// log PO2 -0.6778 (a fixed entity's log K carries log K - log P). The dissolved oxygen in the
// result file of e(-) matches the published solubility of oxygen in fresh water under air.
TEST_F(DatabaseCases, AirSaturatedWaterHoldsThePublishedDissolvedOxygen) {
    // conc (mol/L) x 31.9988 g/mol x 1000 gives mg/L; for example, 2.66e-4 mol/L is 8.51 mg/L.
    constexpr double kOxygenGramsPerMole = 31.9988;
    struct Case {
        double temperature, lowest, highest;  // mg/L
    };
    const Case cases[] = {{25.0, 8.4, 8.6}, {10.0, 10.9, 11.7}, {40.0, 6.3, 6.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        // The electron total is 0 and the pH is fixed at 7, so the fixed O2 entity alone sets the
        // redox state.
        ProblemBuilder b = FromDatabase({{kElectron, 0.0}}, {}, 7.0);
        const unsigned gas = Id("O2 (g)");
        for (engine::Species& s : b.Problem().species) {
            if (s.id != gas) continue;
            s.type = engine::SpeciesType::kFixed;
            // log P = -0.6778 is about 0.21 atm of O2.
            s.logK -= -0.6778;
        }
        b.Options().temperature = c.temperature;
        b.Options().temperatureCorrections = 1;
        // A fresh directory for each temperature, so no case can read another case's files.
        ScratchDirectory dir;
        WriteWholeFile("tvx.1x1", "air|\n");
        WriteWholeFile("TVX.0X0", WriteEngineInput(b.Problem()));
        ASSERT_EQ(engine::RunEngine("tvx.1x1"), engine::EngineStatus::kSuccess)
            << ReadWholeFile("air.log");
        int count = 0;
        std::vector<ResultRow> electron = ReadResultFile("1dex.1", count);
        const ResultRow* oxygen = Find(electron, Id("O2"));
        ASSERT_TRUE(oxygen);
        // Dissolved O2 must be reported as a type-2 species.
        EXPECT_EQ(oxygen->type, 2);
        const double milligrams = oxygen->conc * kOxygenGramsPerMole * 1000.0;
        EXPECT_GE(milligrams, c.lowest);
        EXPECT_LE(milligrams, c.highest);
    }
}

}  // namespace
}  // namespace enginetest
