"""Tests of the thermodynamic table generator on a small source file."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GENERATOR = os.path.join(ROOT, "tools", "thermgen", "thermgen.py")
FIXTURE = os.path.join(HERE, "testdata", "mini-source.dat")


def read_rows(path):
    with open(path, encoding="utf-8") as handle:
        return [line.rstrip("\n").split("\t") for line in handle
                if line.strip() and not line.startswith("#")]


def species_by_key(data_dir):
    rows = read_rows(os.path.join(data_dir, "therm", "species.txt"))
    return {row[7]: row for row in rows}


def stoichiometry(row):
    return {int(pair.split(":")[0]): float(pair.split(":")[1]) for pair in row[6].split()}


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="thermgen-")
        self.data = os.path.join(self.dir, "data")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_generator(self, source=FIXTURE):
        result = subprocess.run([sys.executable, GENERATOR, source, self.data],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def edited_fixture(self, old, new):
        with open(FIXTURE, encoding="utf-8") as handle:
            text = handle.read()
        self.assertIn(old, text)
        path = os.path.join(self.dir, "edited.dat")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text.replace(old, new))
        return path

    def outputs(self):
        names = ["therm/components.txt", "therm/species.txt", "therm/left-out.txt", "comp.dat"]
        result = {}
        for name in names:
            with open(os.path.join(self.data, name), encoding="utf-8") as handle:
                result[name] = handle.read()
        return result

    def test_rerun_writes_the_same_tables(self):
        self.run_generator()
        first = self.outputs()
        self.run_generator()
        self.assertEqual(first, self.outputs())

    def test_ids_stay_with_their_species_when_the_source_changes(self):
        self.run_generator()
        before = species_by_key(self.data)
        edited = self.edited_fixture(
            "Acetate- + H+ = HAcetate\n          log_k 4.757\n",
            "Fe+2 + H2O = FeOH+ + H+\n          log_k -9.5\n")
        self.run_generator(edited)
        after = species_by_key(self.data)
        self.assertNotIn("aq:HAcetate", after)
        for key, row in before.items():
            if key != "aq:HAcetate":
                self.assertEqual(after[key][0], row[0], key)
        new_id = int(after["aq:FeOH+"][0])
        aqueous_before = [int(r[0]) for r in before.values() if int(r[0]) < 150000]
        self.assertGreater(new_id, max(i for i in aqueous_before if i not in (3800, 28300, 31800, 41100, 41200)))
        self.assertNotEqual(new_id, int(before["aq:HAcetate"][0]))

    def test_component_ids_are_kept_across_reruns(self):
        self.run_generator()
        first = {row[5]: row[0] for row in read_rows(os.path.join(self.data, "therm", "components.txt"))}
        edited = self.edited_fixture("Ca        Ca+2      0         Ca        40.078\n", "")
        self.run_generator(edited)
        second = {row[5]: row[0] for row in read_rows(os.path.join(self.data, "therm", "components.txt"))}
        self.assertNotIn("Ca", second)
        for label, cid in second.items():
            if label != "-":
                self.assertEqual(first[label], cid, label)

    def test_conversion_rules(self):
        self.run_generator()
        species = species_by_key(self.data)
        components = {row[5]: int(row[0]) for row in read_rows(
            os.path.join(self.data, "therm", "components.txt"))}
        ca, fe2, hs, so4 = components["Ca"], components["Fe(2)"], components["S(-2)"], components["S(6)"]

        calcite = species["ph:Calcite"]  # dissolution turned into formation
        self.assertEqual((calcite[1], calcite[3], calcite[4]), ("5", "8.48", "8"))
        self.assertEqual(stoichiometry(calcite), {ca: 1, 23: 1})

        # Written with the reduced state on the left: stored as oxidised + 8 e(-) = reduced.
        sulfur = species["rx:HS-/SO4-2"]
        self.assertEqual((sulfur[1], sulfur[3], sulfur[4], sulfur[5]), ("6", "33.66", "-60.14", "-"))
        self.assertEqual(stoichiometry(sulfur), {1: 8, 2: -4, 3: 9, hs: -1, so4: 1})
        self.assertTrue(174700 <= int(sulfur[0]) <= 175899)
        iron = species["rx:Fe+2/Fe+3"]
        self.assertEqual(stoichiometry(iron), {1: 1, fe2: -1, 33: 1})

        self.assertEqual(species["aq:HCO3-"][0], "31800")
        self.assertEqual(species["aq:HCO3-"][4], "-14.602")  # -3.49 kcal
        self.assertEqual(species["aq:OH-"][0], "3800")
        borate = species["aq:H2BO3-"]
        self.assertEqual((borate[0], borate[2], borate[5]), ("28300", "B(OH)4", "B(OH)4-"))
        self.assertEqual(stoichiometry(borate), {2: 1, 3: -1, 15: 1})
        self.assertEqual(species["aq:CaCO3"][3], "3.2")  # the later of two entries

        oxygen = species["ph:O2(g)"]
        self.assertEqual((oxygen[1], oxygen[2], oxygen[3]), ("6", "O2 (g)", "-83.12"))
        self.assertEqual(stoichiometry(oxygen), {1: -4, 2: 2, 3: -4})
        self.assertEqual(species["ph:CO2(g)"][3], "18.147")

        surface = species["sf:Hfo_wSO4-"]
        self.assertEqual(surface[2], "Fe(wk)SO4")
        self.assertEqual(stoichiometry(surface), {2: -1, 3: 1, so4: 1, 139: -1, 141: 1})
        self.assertEqual(stoichiometry(species["sf:Hfo_sOHCa+2"])[139], 2)

    def test_analytic_expressions_give_log_k_and_delta_h(self):
        # log K = A1 + A3 / T: -13.0005 at 25 C, and by van 't Hoff delta H = -ln 10 R A3.
        edited = self.edited_fixture(
            "Acetate- + H+ = HAcetate\n          log_k 4.757\n",
            "Acetate- + H+ = HAcetate\n          log_k 4.757\n"
            "          -analytic -10.0 0 -894.6\n")
        self.run_generator(edited)
        acid = species_by_key(self.data)["aq:HAcetate"]
        self.assertEqual((acid[3], acid[4]), ("-13.0005", "17.127"))

    def test_dissolved_oxygen_follows_the_gas_and_henrys_law(self):
        # The source's own O2 carries an analytic expression; the table takes O2 (g)'s constants,
        # log KH -2.8988 and the dissolution enthalpy -14.1 kJ/mol instead.
        edited = self.edited_fixture(
            "Acetate- + H+ = HAcetate\n",
            "2 H2O = O2 + 4 H+ + 4 e-\n          log_k -85.9951\n"
            "        -analytic 38.0229 7.99407E-3 -2.7655e+4 -1.4506e+1 199838.45\n"
            "Acetate- + H+ = HAcetate\n")
        self.run_generator(edited)
        species = species_by_key(self.data)
        oxygen, gas = species["aq:O2"], species["ph:O2(g)"]
        self.assertEqual((oxygen[1], oxygen[3], oxygen[4]), ("2", "-86.0188", "557.56"))
        self.assertEqual(gas[4], "571.66")
        self.assertEqual(stoichiometry(oxygen), stoichiometry(gas))

    def test_left_out_entries_are_listed(self):
        stdout = self.run_generator()
        species = species_by_key(self.data)
        self.assertNotIn("aq:S2-2", species)
        self.assertNotIn("aq:FeCaH2PCSO11Acetate-", species)
        rows = read_rows(os.path.join(self.data, "therm", "left-out.txt"))
        reasons = {row[1]: row[2] for row in rows}
        self.assertEqual(reasons["S2-2"], "reaction does not balance")
        self.assertEqual(reasons["FeCaH2PCSO11Acetate-"], "more than 6 components (7)")
        self.assertIn("defined again", reasons["CaCO3"])
        self.assertIn("S2-2", stdout)

    def test_component_list_has_every_id_once(self):
        self.run_generator()
        with open(os.path.join(self.data, "comp.dat"), encoding="ascii") as handle:
            lines = handle.read().split("\n")
        self.assertEqual(lines[-1], "")
        lines = lines[:-1]
        self.assertEqual(len(lines), 200)
        self.assertEqual(lines[0], "  1         e(-)  -1      0.00      0.00")
        self.assertEqual(lines[22], " 23          CO3  -2     60.01      0.00")
        self.assertEqual(lines[199], "200         NULL   0      0.00      0.00")
        names = [line.split()[1] for line in lines]
        self.assertNotIn("O2", names)
        self.assertIn("Acetate(-)", names)

    def test_unreadable_source_fails_without_writing(self):
        broken = os.path.join(self.dir, "broken.dat")
        with open(broken, "w", encoding="utf-8") as handle:
            handle.write("SOLUTION_SPECIES\nH2O = OH- + H+ = X\n")
        result = subprocess.run([sys.executable, GENERATOR, broken, self.data],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("line 2", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.data, "comp.dat")))


if __name__ == "__main__":
    unittest.main()
