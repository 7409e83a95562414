"""Conversion of the source's reactions into species of our components.

Every species is stored as its formation from the components:
    species = sum(coefficient x component),  log K and delta H of that reaction,
so that log C(species) = log K + sum(coefficient x log a(component)) - log gamma.
The source writes aqueous species as formed (same sign) and phases as
dissolving (sign reversed).
"""

import re

from components import COULOMBIC_ID, LIGAND_NAMES, SURFACE_SITE_IDS
from formula import FormulaError, parse_formula, split_charge

TYPE_AQUEOUS = 2
TYPE_SOLID = 5
TYPE_NOT_CONSIDERED = 6
MAX_COMPONENTS = 6
TOLERANCE = 1e-9

# The wizards find these gases by their stoichiometry and read fixed constants
# from them; the table carries exactly those constants.
WIZARD_CONSTANTS = {"ph:CO2(g)": 18.147, "ph:O2(g)": -83.12}

# Dissolved gases whose constants follow from their gas and Henry's law:
# key -> (the gas's key, log10 of Henry's constant in mol/(L atm) at 25 C,
# the enthalpy of dissolution in kJ/mol). Dissolved oxygen agrees with the
# redox wizard's Henry constant (log KH -2.8988) and with the temperature
# dependence of oxygen's solubility (d ln KH / d(1/T) = 1700 K, a dissolution
# enthalpy of -14.1 kJ/mol).
DISSOLVED_GASES = {"aq:O2": ("ph:O2(g)", -2.8988, -14.1)}

# The alkalinity report reads the borate anion as B(OH)4(-): the source's
# H2BO3- with its water of hydration (the same species, activity of water 1).
RENAMED = {"aq:H2BO3-": ("B(OH)4-", {2: 1.0})}

ROMAN = {1: "I", 2: "II", 3: "III", 4: "IV", 5: "V", 6: "VI", 7: "VII", 8: "VIII"}

SURFACE_SITE_NAMES = {"Hfo_s": "Fe(st)", "Hfo_w": "Fe(wk)"}


class Species:
    def __init__(self, key, kind, species_type, name, formula, log_k, delta_h, stoich,
                 line_no):
        self.key = key            # stable identity: "aq:CaCO3", "sf:..", "rx:Fe+2", "ph:Calcite"
        self.kind = kind          # "aq", "sf", "rx", "solid", "gas"
        self.type = species_type
        self.name = name
        self.formula = formula    # "-" for a redox couple (it forms nothing)
        self.log_k = log_k
        self.delta_h = delta_h
        self.stoich = stoich      # component id -> coefficient
        self.line_no = line_no
        self.id = None


class LeftOut:
    def __init__(self, line_no, what, reason):
        self.line_no = line_no
        self.what = what
        self.reason = reason


def _add(vector, cid, coef):
    vector[cid] = vector.get(cid, 0.0) + coef
    if abs(vector[cid]) < TOLERANCE:
        del vector[cid]


class Converter:
    def __init__(self, components, formula_ids):
        self.components = components
        self.formula_ids = formula_ids
        self.known = {}      # non-component aqueous formula -> (vector, log K, delta H)
        self.species = {}    # key -> Species, the last definition wins
        self.left_out = []
        self.replaced = []

    # --- reactions -------------------------------------------------------
    def _resolve(self, terms, sign, vector, totals):
        """Adds sign x terms to vector; non-components through their own formation."""
        for term in terms:
            coef = sign * term.coef
            if term.species in self.formula_ids:
                _add(vector, self.formula_ids[term.species], coef)
            elif term.species in self.known:
                inner, log_k, delta_h = self.known[term.species]
                for cid, n in inner.items():
                    _add(vector, cid, coef * n)
                totals[0] += coef * log_k
                totals[1] += coef * delta_h
            else:
                return term.species
        return None

    def formation(self, formed, reactants, products, log_k, delta_h):
        """Vector, log K, delta H of 'formed' from reactants less other products."""
        vector = {}
        totals = [log_k, delta_h]
        missing = self._resolve(reactants, 1.0, vector, totals) or \
            self._resolve(products, -1.0, vector, totals)
        if missing:
            return None, missing
        if formed.coef != 1.0:
            vector = {cid: n / formed.coef for cid, n in vector.items()}
            totals = [t / formed.coef for t in totals]
        return (vector, totals[0], totals[1]), None

    # --- checks -----------------------------------------------------------
    def balances(self, formula, vector):
        """True when formula's elements and charge equal those of its components."""
        if formula == "-":
            counts, charge = {}, 0.0
        else:
            try:
                counts, charge = parse_formula(formula)
            except FormulaError:
                return False
        total = {}
        total_charge = 0.0
        for cid, n in vector.items():
            component = self.components[cid]
            if component.formula is None:
                continue
            parts, comp_charge = parse_formula(component.formula)
            total_charge += n * comp_charge
            for element, m in parts.items():
                total[element] = total.get(element, 0.0) + n * m
        elements = set(total) | set(counts)
        return abs(total_charge - charge) < 1e-6 and all(
            abs(total.get(e, 0.0) - counts.get(e, 0.0)) < 1e-6 for e in elements)

    def _accept(self, species, line_no, what):
        if species.log_k is None:
            self.left_out.append(LeftOut(line_no, what, "no log K at 25 C"))
            return
        if not self.balances(species.formula, species.stoich):
            self.left_out.append(LeftOut(line_no, what, "reaction does not balance"))
            return
        if len(species.stoich) > MAX_COMPONENTS:
            self.left_out.append(LeftOut(line_no, what, "more than %d components (%d)"
                                         % (MAX_COMPONENTS, len(species.stoich))))
            return
        if species.key in self.species:
            self.replaced.append(LeftOut(self.species[species.key].line_no, what,
                                         "defined again at line %d; the later entry is kept"
                                         % line_no))
        self.species[species.key] = species

    # --- names -------------------------------------------------------------
    @staticmethod
    def _ligand_text(text):
        for ligand in sorted(LIGAND_NAMES, key=len, reverse=True):
            text = text.replace(ligand, LIGAND_NAMES[ligand])
        return text

    @staticmethod
    def _fit(name):
        return name if 0 < len(name) <= 20 and name != "NULL" else "NULL"

    def aqueous_name(self, formula):
        body = split_charge(formula)[0]
        for site, text in SURFACE_SITE_NAMES.items():
            body = body.replace(site, text)
        return self._fit(self._ligand_text(body))

    def couple_name(self, oxidised, reduced):
        def state(cid):
            label = self.components[cid].label
            element = label.split("(")[0]
            m = re.search(r"\((-?\d+)\)$", label)
            valence = int(m.group(1)) if m else 0
            text = "0" if valence == 0 else ("-" if valence < 0 else "") + ROMAN[abs(valence)]
            return "%s(%s)" % (element, text)
        return self._fit("%s/%s" % (state(oxidised), state(reduced)))

    # --- the source's blocks -------------------------------------------------
    def add_solution_species(self, reactions):
        for reaction in reactions:
            formed = reaction.rhs[0]
            what = formed.species
            if len(reaction.lhs) == 1 and len(reaction.rhs) == 1 and \
                    reaction.lhs[0].species == formed.species:
                continue  # a master species' identity reaction
            result, missing = self.formation(formed, reaction.lhs, reaction.rhs[1:],
                                             reaction.log_k or 0.0, reaction.delta_h or 0.0)
            if result is None:
                self.left_out.append(LeftOut(reaction.line_no, what,
                                             "'%s' is not a species of ours" % missing))
                continue
            vector, log_k, delta_h = result
            if reaction.log_k is None:
                log_k = None
            if formed.species in self.formula_ids:
                self._add_couple(reaction, formed, vector, log_k, delta_h)
                continue
            key = "aq:" + formed.species
            formula = formed.species
            own_formation = (dict(vector), log_k, delta_h)
            if key in RENAMED:
                formula, extra = RENAMED[key]
                for cid, n in extra.items():
                    _add(vector, cid, n)
            species = Species(key, "aq", TYPE_AQUEOUS, self.aqueous_name(formula), formula,
                              log_k, delta_h, vector, reaction.line_no)
            self._accept(species, reaction.line_no, what)
            if self.species.get(key) is species:
                self.known[formed.species] = own_formation

    def _add_couple(self, reaction, formed, vector, log_k, delta_h):
        """A reaction between two master species: stored once, oxidised + n e(-) = reduced."""
        reduced_id = self.formula_ids[formed.species]
        _add(vector, reduced_id, -1.0)
        if vector.get(1, 0.0) < 0:
            vector = {cid: -n for cid, n in vector.items()}
            log_k = -log_k if log_k is not None else None
            delta_h = -delta_h
        if 1 not in vector:
            self.left_out.append(LeftOut(reaction.line_no, formed.species,
                                         "reaction between two components without e(-)"))
            return
        states = [cid for cid in vector if cid not in (1, 2, 3)]
        oxidised = [cid for cid in states if vector[cid] > 0]
        reduced = [cid for cid in states if vector[cid] < 0]
        if len(oxidised) != 1 or len(reduced) != 1:
            self.left_out.append(LeftOut(reaction.line_no, formed.species,
                                         "not a couple of two oxidation states"))
            return
        pair = sorted((self.components[oxidised[0]].formula,
                       self.components[reduced[0]].formula))
        key = "rx:%s/%s" % tuple(pair)
        species = Species(key, "rx", TYPE_NOT_CONSIDERED,
                          self.couple_name(oxidised[0], reduced[0]), "-", log_k, delta_h,
                          vector, reaction.line_no)
        self._accept(species, reaction.line_no, "%s/%s" % (
            self.components[oxidised[0]].formula, self.components[reduced[0]].formula))

    def add_surface_species(self, reactions):
        for reaction in reactions:
            formed = reaction.rhs[0]
            if len(reaction.lhs) == 1 and len(reaction.rhs) == 1 and \
                    reaction.lhs[0].species == formed.species:
                continue
            result, missing = self.formation(formed, reaction.lhs, reaction.rhs[1:],
                                             reaction.log_k or 0.0, reaction.delta_h or 0.0)
            if result is None:
                self.left_out.append(LeftOut(reaction.line_no, formed.species,
                                             "'%s' is not a species of ours" % missing))
                continue
            vector, log_k, delta_h = result
            # The coulombic term carries the charge the species adds to the surface.
            surface_charge = split_charge(formed.species)[1]
            for cid in SURFACE_SITE_IDS:
                surface_charge -= vector.get(cid, 0.0) * self.components[cid].charge
            if abs(surface_charge) > TOLERANCE:
                vector[COULOMBIC_ID] = surface_charge
            species = Species("sf:" + formed.species, "sf", TYPE_AQUEOUS,
                              self.aqueous_name(formed.species), formed.species,
                              reaction.log_k, delta_h, vector, reaction.line_no)
            self._accept(species, reaction.line_no, formed.species)

    def add_phases(self, phases, orphans):
        for orphan in orphans:
            self.left_out.append(LeftOut(orphan.line_no, orphan.lhs[0].species,
                                         "reaction without a phase name"))
        for phase in phases:
            formed = phase.lhs[0]
            what = phase.name
            # Dissolution as written: formula + reactants = products.
            result, missing = self.formation(formed, phase.rhs, phase.lhs[1:],
                                             -(phase.log_k or 0.0), -(phase.delta_h or 0.0))
            if result is None:
                self.left_out.append(LeftOut(phase.line_no, what,
                                             "'%s' is not a species of ours" % missing))
                continue
            vector, log_k, delta_h = result
            key = "ph:" + phase.name
            is_gas = phase.name.endswith("(g)")
            if phase.log_k is None:
                log_k = None
            elif key in WIZARD_CONSTANTS:
                log_k = WIZARD_CONSTANTS[key]
            name = phase.name[:-3] + " (g)" if is_gas else phase.name
            species = Species(key, "gas" if is_gas else "solid",
                              TYPE_NOT_CONSIDERED if is_gas else TYPE_SOLID,
                              self._fit(self._ligand_text(name)), formed.species, log_k,
                              delta_h, vector, phase.line_no)
            self._accept(species, phase.line_no, what)
        self._dissolved_gases()

    def _dissolved_gases(self):
        for key, (gas_key, log_henry, delta_h) in DISSOLVED_GASES.items():
            dissolved, gas = self.species.get(key), self.species.get(gas_key)
            if dissolved is None or gas is None:
                continue
            if dissolved.stoich != gas.stoich or gas.log_k is None:
                raise SystemExit("thermgen: %s is to follow from %s, but their reactions differ"
                                 % (key, gas_key))
            dissolved.log_k = gas.log_k + log_henry
            dissolved.delta_h = gas.delta_h + delta_h
