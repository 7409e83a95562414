"""The component list: fixed ids, the source's master species in the free ids."""

import re

from formula import parse_formula, split_charge

FIRST_ID = 1
LAST_PREDEFINED_ID = 145
LAST_ID = 200
FREE_RANGE = range(7, 139)

# Components whose ids other parts of the system rely on. The source label
# ties a component to the source's master species (None: none in the source).
FIXED = [
    # id, name, formula, source label
    (1, "e(-)", "e-", "E"),
    (2, "H2O", "H2O", "O(-2)"),
    (3, "H(+)", "H+", "H(1)"),
    (4, "PSI0", None, None),
    (5, "PSIB", None, None),
    (6, "SOH", None, None),
    (15, "H3BO3", "H3BO3", "B"),
    (23, "CO3", "CO3-2", "C(4)"),
    (33, "Fe(3+)", "Fe+3", "Fe(3)"),
    (54, "PO4(3-)", "PO4-3", "P"),
    (139, "Coul.", None, None),
    (140, "Fe(st)OH", "Hfo_sOH", "Hfo_s"),
    (141, "Fe(wk)OH", "Hfo_wOH", "Hfo_w"),
    (142, "S(st)OH", None, None),
    (143, "S(wk)OH", None, None),
    (144, "SC(st)OH", None, None),
    (145, "SC(wk)OH", None, None),
]

COULOMBIC_ID = 139
SURFACE_SITE_IDS = (140, 141)

# Master species of the source that are not components: the zero-valent
# states of hydrogen and oxygen are written in e(-), H(+) and H2O, as the
# redox wizard's O2 (g) is; alkalinity is a view of CO3.
NOT_COMPONENTS = {"Alkalinity", "O(0)", "H(0)"}

# Component names of the source's ligands, shortened to 12 characters with the charge.
LIGAND_NAMES = {
    "Benzoate": "Benzoate", "Phenylacetate": "PhAcetate", "Isophthalate": "IPhthal",
    "Diethylamine": "Diethylamine", "Butylamine": "Butylamine", "Methylamine": "Methylamine",
    "Dimethylamine": "DiMeAmine", "Hexylamine": "Hexylamine", "Ethylenediamine": "EthDiamine",
    "Propylamine": "Propylamine", "Isopropylamine": "IPropylamine",
    "Trimethylamine": "TriMeAmine", "Citrate": "Citrate", "Nta": "Nta", "Edta": "Edta",
    "Propionate": "Propionat", "Butyrate": "Butyrate", "Isobutyrate": "IButyrate",
    "Two_picoline": "a-Picoline", "Three_picoline": "b-Picoline",
    "Four_picoline": "g-Picoline", "Formate": "Formate", "Isovalerate": "IValerate",
    "Valerate": "Valerate", "Acetate": "Acetate", "Tartarate": "Tartrate",
    "Glycine": "Glycine", "Salicylate": "Salicyl", "Glutamate": "Glutamat",
    "Phthalate": "Phthalat", "Cyanide": "Cyanide", "Dom_a": "Dom_a", "Dom_b": "Dom_b",
    "Dom_c": "Dom_c",
}


class Component:
    def __init__(self, cid, name, formula, label, charge, weight):
        self.id = cid
        self.name = name
        self.formula = formula      # source species, None for the electrostatic terms
        self.label = label          # source master label ("Fe(2)"), None when not from it
        self.charge = charge
        self.weight = weight        # g/mol


def charge_text(charge):
    """"(2+)", "(-)", "" for a component name."""
    if charge == 0:
        return ""
    magnitude = "" if abs(charge) == 1 else "%d" % abs(charge)
    return "(%s%s)" % (magnitude, "+" if charge > 0 else "-")


def component_name(formula, element):
    body, charge = split_charge(formula)
    if element in LIGAND_NAMES:
        body = LIGAND_NAMES[element]
    elif charge == 0 and re.fullmatch(r"[A-Z][a-z]?", body):
        body += "(0)"
    return body + charge_text(int(charge))


def element_weights(masters):
    weights = {"E": 0.0}
    for master in masters:
        if "(" not in master.element and master.gfw is not None:
            weights[master.element] = master.gfw
    return weights


def formula_weight(formula, weights):
    if formula is None:
        return 0.0
    counts, _ = parse_formula(formula)
    if any(element not in weights for element in counts):
        return 0.0  # a surface site has no formula weight of its own
    return sum(n * weights[element] for element, n in counts.items())


def _is_element_symbol(element):
    return re.fullmatch(r"[A-Z][a-z]?", element) is not None


def _valence(label):
    m = re.search(r"\((-?\d+)\)$", label)
    return int(m.group(1)) if m else 0


def build_components(source, previous_ids):
    """The 200 components: a dict id -> Component, and formula -> id."""
    weights = element_weights(source.masters)
    by_formula = {}
    order = []
    for master in source.masters:
        if master.element in NOT_COMPONENTS:
            continue
        if master.species not in by_formula:
            order.append(master.species)
            by_formula[master.species] = master.element
        elif "(" in master.element:
            by_formula[master.species] = master.element  # the label with the valence

    components = {}
    fixed_formulas = set()
    for cid, name, formula, label in FIXED:
        charge = split_charge(formula)[1] if formula else 0.0
        components[cid] = Component(cid, name, formula, label, int(charge),
                                    formula_weight(formula, weights))
        if formula:
            fixed_formulas.add(formula)

    rest = [f for f in order if f not in fixed_formulas]

    def sort_key(formula):
        label = by_formula[formula]
        element = label.split("(")[0]
        if _is_element_symbol(element):
            return (0, element, _valence(label), 0)
        return (1, "", 0, order.index(formula))

    rest.sort(key=sort_key)
    used = set(components)
    pending = []
    for formula in rest:
        label = by_formula[formula]
        cid = previous_ids.get(label)
        if cid is not None and cid in FREE_RANGE and cid not in used:
            used.add(cid)
            components[cid] = _make(cid, formula, label, weights)
        else:
            pending.append(formula)
    free = [i for i in FREE_RANGE if i not in used]
    if len(pending) > len(free):
        raise SystemExit("thermgen: %d master species do not fit the %d free component ids"
                         % (len(pending), len(free)))
    for cid, formula in zip(free, pending):
        components[cid] = _make(cid, formula, by_formula[formula], weights)
    for cid in range(FIRST_ID, LAST_ID + 1):
        if cid not in components:
            components[cid] = Component(cid, "NULL", None, None, 0, 0.0)

    formula_ids = {c.formula: c.id for c in components.values() if c.formula}
    return components, formula_ids


def _make(cid, formula, label, weights):
    element = label.split("(")[0]
    name = component_name(formula, element)
    if len(name) > 12 or " " in name:
        raise SystemExit("thermgen: component name '%s' is too long" % name)
    charge = int(split_charge(formula)[1])
    return Component(cid, name, formula, label, charge, formula_weight(formula, weights))
