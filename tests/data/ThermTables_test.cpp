#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "tests/data/ChemicalFormula.h"
#include "tests/data/ThermTables.h"

namespace {

using thermtest::ChemicalFormula;
using thermtest::SpeciesRow;
using thermtest::ThermTables;

constexpr int kElectron = 1;
constexpr int kWater = 2;
constexpr int kProton = 3;
constexpr int kCoulombic = 139;

class SpeciesTable : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        tables_ = new ThermTables(thermtest::readThermTables(thermtest::thermTableFolder()));
    }
    static void TearDownTestSuite() {
        delete tables_;
        tables_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(tables_->error, "");
        ASSERT_GT(tables_->species.size(), 1000u);
    }
    static const ThermTables& tables() { return *tables_; }

  private:
    static ThermTables* tables_;
};

ThermTables* SpeciesTable::tables_ = nullptr;

// "(+2)", "(2-)", "(-)": a charge written the way the system writes its suffix or a component name.
bool endsWithChargeInParentheses(const std::string& name) {
    if (name.empty() || name.back() != ')') return false;
    size_t open = name.rfind('(');
    if (open == std::string::npos) return false;
    std::string inside = name.substr(open + 1, name.size() - open - 2);
    return !inside.empty() && inside.find_first_of("+-") != std::string::npos &&
           inside.find_first_not_of("+-0123456789.") == std::string::npos;
}

bool isRedoxCouple(const SpeciesRow& row) {
    return row.formula == "-";
}

double coefficient(const SpeciesRow& row, int component) {
    auto it = row.stoichiometry.find(component);
    return it == row.stoichiometry.end() ? 0.0 : it->second;
}

TEST(ChemicalFormulaParser, ReadsGroupsHydratesAndCharges) {
    struct Case {
        const char* text;
        std::map<std::string, double> elements;
        double charge;
    };
    const Case cases[] = {
        {"Sn(OH)6-2", {{"Sn", 1}, {"O", 6}, {"H", 6}}, -2},
        {"CaSO4:2H2O", {{"Ca", 1}, {"S", 1}, {"O", 6}, {"H", 4}}, 0},
        {"Mg2Si3O7.5OH:3H2O", {{"Mg", 2}, {"Si", 3}, {"O", 11.5}, {"H", 7}}, 0},
        {"Hfo_sOHCa+2", {{"Hfo_s", 1}, {"O", 1}, {"H", 1}, {"Ca", 1}}, 2},
        {"Na+", {{"Na", 1}}, 1},
        {"e-", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = thermtest::parseFormula(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->elements, c.elements);
        EXPECT_EQ(parsed->charge, c.charge);
    }
    EXPECT_FALSE(thermtest::parseFormula("Ca(OH").has_value());
}

TEST_F(SpeciesTable, IdsAreUniqueAndInTheRangeOfTheirKind) {
    std::set<unsigned> ids;
    for (const SpeciesRow& row : tables().species) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " given twice";
        EXPECT_GT(row.id, 0u);
        EXPECT_LT(row.id, 400000u);
        if (isRedoxCouple(row)) {
            EXPECT_GE(row.id, 174700u);
            EXPECT_LE(row.id, 175899u);
            EXPECT_EQ(row.type, 6);
        } else if (row.type == 2) {
            EXPECT_LT(row.id, 174700u);
        } else {
            EXPECT_TRUE(row.type == 5 || row.type == 6) << row.type;
            EXPECT_GT(row.id, 175900u);
            EXPECT_EQ(row.type == 6,
                      row.name.size() > 4 && row.name.substr(row.name.size() - 4) == " (g)")
                << row.name;
        }
    }
}

TEST_F(SpeciesTable, EveryReactionBalancesInChargeAndElements) {
    for (const SpeciesRow& row : tables().species) {
        SCOPED_TRACE(row.key + " id " + std::to_string(row.id));
        ChemicalFormula expected;
        if (!isRedoxCouple(row)) {
            auto parsed = thermtest::parseFormula(row.formula);
            ASSERT_TRUE(parsed.has_value()) << row.formula;
            expected = *parsed;
        }
        ChemicalFormula sum;
        for (const auto& [id, n] : row.stoichiometry) {
            const thermtest::ComponentRow* component = tables().component(id);
            ASSERT_NE(component, nullptr) << "component " << id;
            if (component->formula == "-") continue;
            auto parts = thermtest::parseFormula(component->formula);
            ASSERT_TRUE(parts.has_value()) << component->formula;
            EXPECT_EQ(parts->charge, component->charge) << component->name;
            sum.charge += n * parts->charge;
            for (const auto& [element, m] : parts->elements) sum.elements[element] += n * m;
        }
        EXPECT_NEAR(sum.charge, expected.charge, 1e-9);
        std::set<std::string> elements;
        for (const auto& [element, n] : sum.elements) elements.insert(element);
        for (const auto& [element, n] : expected.elements) elements.insert(element);
        for (const std::string& element : elements)
            EXPECT_NEAR(sum.elements[element], expected.elements[element], 1e-9) << element;
    }
}

TEST_F(SpeciesTable, AtMostSixNamedComponentsWithNonZeroCoefficients) {
    for (const SpeciesRow& row : tables().species) {
        SCOPED_TRACE(row.key);
        EXPECT_GE(row.stoichiometry.size(), 1u);
        EXPECT_LE(row.stoichiometry.size(), 6u);
        for (const auto& [id, n] : row.stoichiometry) {
            EXPECT_NE(n, 0.0);
            EXPECT_GE(id, 1);
            EXPECT_LE(id, 145);
            const thermtest::ComponentRow* component = tables().component(id);
            ASSERT_NE(component, nullptr);
            EXPECT_NE(component->name, "NULL") << "component " << id;
        }
    }
}

TEST_F(SpeciesTable, NamesFitAndCarryNoCharge) {
    for (const SpeciesRow& row : tables().species) {
        SCOPED_TRACE(row.key);
        EXPECT_GE(row.name.size(), 1u);
        EXPECT_LE(row.name.size(), 20u);
        EXPECT_NE(row.name.front(), ' ');
        EXPECT_NE(row.name.back(), ' ');
        char last = row.name.back();
        EXPECT_TRUE(last != '+' && last != '-') << row.name;
        EXPECT_FALSE(endsWithChargeInParentheses(row.name)) << row.name;
    }
}

TEST_F(SpeciesTable, FixedSpeciesHaveTheirIdsAndStoichiometry) {
    struct Case {
        unsigned id;
        const char* name;
        std::map<int, double> stoichiometry;
    };
    const Case cases[] = {
        {3800, "OH", {{kWater, 1}, {kProton, -1}}},
        {31800, "HCO3", {{kProton, 1}, {23, 1}}},
        {41100, "HPO4", {{kProton, 1}, {54, 1}}},
        {41200, "H3PO4", {{kProton, 3}, {54, 1}}},
        {28300, "B(OH)4", {{kWater, 1}, {kProton, -1}, {15, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpeciesRow* row = tables().speciesById(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, c.name);
        EXPECT_EQ(row->type, 2);
        EXPECT_EQ(row->stoichiometry, c.stoichiometry);
    }
}

TEST_F(SpeciesTable, WizardGasesExistOnceWithTheWizardConstants) {
    struct Case {
        const char* name;
        std::map<int, double> stoichiometry;
        double logK;
    };
    const Case cases[] = {
        {"CO2 (g)", {{kWater, -1}, {kProton, 2}, {23, 1}}, 18.147},
        {"O2 (g)", {{kWater, 2}, {kProton, -4}, {kElectron, -4}}, -83.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int found = 0;
        // The wizards look among the fixed entities and the species not considered only; the
        // dissolved O2 shares the gas's stoichiometry as an aqueous species.
        for (const SpeciesRow& row : tables().species) {
            if (row.stoichiometry != c.stoichiometry || row.type == 2) continue;
            ++found;
            EXPECT_EQ(row.name, c.name);
            EXPECT_EQ(row.type, 6);
            EXPECT_GT(row.id, 175900u);
            EXPECT_NEAR(row.logK, c.logK, 1e-9);
        }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(SpeciesTable, RedoxCouplesLinkTwoStatesOnce) {
    std::set<std::pair<int, int>> pairs;
    int couples = 0;
    for (const SpeciesRow& row : tables().species) {
        SCOPED_TRACE(row.key);
        bool inRedoxRange = row.id >= 174700 && row.id <= 175900;
        EXPECT_EQ(inRedoxRange, isRedoxCouple(row));
        if (!isRedoxCouple(row)) continue;
        ++couples;
        EXPECT_GT(coefficient(row, kElectron), 0.0);
        int oxidised = 0, reduced = 0;
        for (const auto& [id, n] : row.stoichiometry) {
            if (id == kElectron || id == kWater || id == kProton) continue;
            if (n > 0) {
                EXPECT_EQ(oxidised, 0) << "two oxidised components";
                oxidised = id;
            } else {
                EXPECT_EQ(reduced, 0) << "two reduced components";
                reduced = id;
                EXPECT_EQ(n, -1.0) << "the reduced component is at -1";
            }
        }
        EXPECT_NE(oxidised, 0);
        EXPECT_NE(reduced, 0);
        EXPECT_TRUE(pairs.insert({oxidised, reduced}).second) << "couple stored twice";
    }
    EXPECT_GE(couples, 20);
}

TEST_F(SpeciesTable, SurfaceComplexesCarryTheirChargeOnTheCoulombicTerm) {
    int surface = 0;
    for (const SpeciesRow& row : tables().species) {
        bool onSite = coefficient(row, 140) != 0.0 || coefficient(row, 141) != 0.0;
        SCOPED_TRACE(row.key);
        if (!onSite) {
            EXPECT_EQ(coefficient(row, kCoulombic), 0.0);
            continue;
        }
        ++surface;
        EXPECT_EQ(row.type, 2);
        auto parsed = thermtest::parseFormula(row.formula);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_NEAR(coefficient(row, kCoulombic), parsed->charge, 1e-9);
    }
    EXPECT_GT(surface, 50);
}

// Constants as the source states them, with the change of sign of phases
// (dissolution there, formation here) and enthalpies converted to kJ/mol.
TEST_F(SpeciesTable, SpotChecksAgainstTheSource) {
    struct Case {
        const char* key;
        int type;
        std::map<int, double> stoichiometry;
        double logK;
        double deltaH;
    };
    const int ca = 14, fe2 = 27, fe3 = 33, mn2 = 36, mno4 = 39, no2 = 42, no3 = 43;
    const Case cases[] = {
        {"aq:CaCO3", 2, {{ca, 1}, {23, 1}}, 3.2, 16},
        {"aq:HCO3-", 2, {{kProton, 1}, {23, 1}}, 10.329, -14.6},
        {"aq:FeOH+2", 2, {{kWater, 1}, {kProton, -1}, {fe3, 1}}, -2.187, 41.81},
        // CaCO3 = Ca+2 + CO3-2, log_k -8.48, delta_h -8 kJ
        {"ph:Calcite", 5, {{ca, 1}, {23, 1}}, 8.48, 8},
        // Fe(OH)3 + 3 H+ = Fe+3 + 3 H2O, log_k 3.191, delta_h -73.374 kJ
        {"ph:Ferrihydrite", 5, {{kWater, 3}, {kProton, -3}, {fe3, 1}}, -3.191, 73.374},
        // Fe+3 + e- = Fe+2, log_k 13.032, delta_h -42.7 kJ
        {"rx:Fe+2/Fe+3", 6, {{kElectron, 1}, {fe2, -1}, {fe3, 1}}, 13.032, -42.7},
        // Mn+2 + 4 H2O = MnO4- + 8 H+ + 5 e-, log_k -127.794, delta_h 822.67 kJ: turned round
        {"rx:Mn+2/MnO4-",
         6,
         {{kElectron, 5}, {kWater, -4}, {kProton, 8}, {mn2, -1}, {mno4, 1}},
         127.794,
         -822.67},
        // NO3- + 2 H+ + 2 e- = NO2- + H2O, log_k 28.57, delta_h -43.76 kcal
        {"rx:NO2-/NO3-",
         6,
         {{kElectron, 2}, {kWater, -1}, {kProton, 2}, {no2, -1}, {no3, 1}},
         28.57,
         -183.092},
        // Hfo_sOH + Ca+2 = Hfo_sOHCa+2, log_k 4.97
        {"sf:Hfo_sOHCa+2", 2, {{ca, 1}, {kCoulombic, 2}, {140, 1}}, 4.97, 0},
        // Hfo_wOH + H+ = Hfo_wOH2+ ... and the weak site's deprotonation
        {"sf:Hfo_wO-", 2, {{kProton, -1}, {kCoulombic, -1}, {141, 1}}, -8.93, 0},
        // CO2 + H2O = 2 H+ + CO3-2, log_k -18.147, delta_h 4.06 kJ
        {"ph:CO2(g)", 6, {{kWater, -1}, {kProton, 2}, {23, 1}}, 18.147, -4.06},
        // 2 H+ + 2 e- = H2, log_k -3.15, delta_h -1.759 kcal
        {"aq:H2", 2, {{kElectron, 2}, {kProton, 2}}, -3.15, -7.36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const SpeciesRow* row = tables().speciesByKey(c.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->type, c.type);
        EXPECT_EQ(row->stoichiometry, c.stoichiometry);
        EXPECT_NEAR(row->logK, c.logK, 1e-9);
        EXPECT_NEAR(row->deltaH, c.deltaH, 0.0005);
    }
}

TEST_F(SpeciesTable, ComponentsOfTheSpotChecksAreWhereTheTestsExpectThem) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {{14, "Ca(2+)"},  {27, "Fe(2+)"}, {36, "Mn(2+)"},
                          {39, "MnO4(-)"}, {42, "NO2(-)"}, {43, "NO3(-)"}};
    for (const Case& c : cases) {
        const thermtest::ComponentRow* row = tables().component(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, c.name);
    }
}

}  // namespace
