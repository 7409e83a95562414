"""Reader of the thermodynamic source file (the keyword-block text format).

Only what the conversion needs is read: the master species, the aqueous
species, the phases and the surface species, each with its reaction, log K at
25 C and delta H (converted to kJ/mol). Where an entry gives an analytic
temperature expression, its log K at 25 C and its delta H (by van 't Hoff,
from the slope at 25 C) come from the expression, so that no species is left
without its temperature dependence. Activity parameters and the other options
are skipped.
"""

import math
import re

# Factors from the enthalpy units the format allows to kJ/mol.
ENTHALPY_UNITS = {
    "kj": 1.0, "kj/mol": 1.0,
    "kcal": 4.184, "kcal/mol": 4.184,
    "cal": 0.004184, "cal/mol": 0.004184,
    "j": 0.001, "j/mol": 0.001, "joules": 0.001,
}

# The analytic expression's options, and its form in T (kelvin):
#   log K = A1 + A2 T + A3 / T + A4 log10 T + A5 / T^2 + A6 T^2
ANALYTIC_KEYS = ("analytic", "analytical_expression", "a_e", "analytical")
ANALYTIC_TERMS = 6
REFERENCE_KELVIN = 298.15
GAS_CONSTANT_KJ = 8.314462618e-3  # kJ/(mol K)

BLOCKS = ("SOLUTION_MASTER_SPECIES", "SOLUTION_SPECIES", "PHASES",
          "SURFACE_MASTER_SPECIES", "SURFACE_SPECIES")


class FormatError(Exception):
    """A line of the source that cannot be read; names the line."""


class Term:
    def __init__(self, coef, species):
        self.coef = coef
        self.species = species

    def __repr__(self):
        return "%g %s" % (self.coef, self.species)


class Reaction:
    """One reaction entry: its two sides, log K, delta H (kJ/mol), flags."""

    def __init__(self, line_no, lhs, rhs):
        self.line_no = line_no
        self.lhs = lhs
        self.rhs = rhs
        self.log_k = None
        self.delta_h = None
        self.no_check = False
        self.name = None  # phases: the name line
        self.analytic = None  # the coefficients A1 to A6 of an analytic expression


def analytic_log_k(a, kelvin):
    """log K of the analytic expression at a temperature in kelvin."""
    return (a[0] + a[1] * kelvin + a[2] / kelvin + a[3] * math.log10(kelvin) +
            a[4] / kelvin ** 2 + a[5] * kelvin ** 2)


def analytic_delta_h(a, kelvin):
    """Delta H in kJ/mol by van 't Hoff from the slope of the expression:
    d log K / dT = delta H / (ln 10 R T^2)."""
    slope = (a[1] - a[2] / kelvin ** 2 + a[3] / (kelvin * math.log(10.0)) -
             2.0 * a[4] / kelvin ** 3 + 2.0 * a[5] * kelvin)
    return math.log(10.0) * GAS_CONSTANT_KJ * kelvin ** 2 * slope


def apply_analytic(reaction):
    """Gives an entry with an analytic expression the expression's log K and delta H at 25 C."""
    if reaction.analytic is not None:
        reaction.log_k = analytic_log_k(reaction.analytic, REFERENCE_KELVIN)
        reaction.delta_h = analytic_delta_h(reaction.analytic, REFERENCE_KELVIN)


class MasterSpecies:
    def __init__(self, element, species, gfw):
        self.element = element   # "Fe", "Fe(2)", "Benzoate"
        self.species = species   # "Fe+2"
        self.gfw = gfw           # element weight, None when not given


class SourceFile:
    def __init__(self):
        self.masters = []
        self.solution_species = []
        self.phases = []
        self.orphan_phase_reactions = []
        self.surface_masters = []   # (binding site name, species)
        self.surface_species = []


def _parse_side(text, line_no):
    terms = []
    for part in re.split(r"\s+\+\s+", text.strip()):
        m = re.match(r"^(\d+\.?\d*|\.\d+)?\s*(\S+)$", part.strip())
        if not m:
            raise FormatError("line %d: cannot read the term '%s'" % (line_no, part))
        coef = float(m.group(1)) if m.group(1) else 1.0
        terms.append(Term(coef, m.group(2)))
    return terms


def parse_equation(text, line_no):
    if text.count("=") != 1:
        raise FormatError("line %d: an equation needs one '='" % line_no)
    left, right = text.split("=")
    return Reaction(line_no, _parse_side(left, line_no), _parse_side(right, line_no))


def _strip_comment(line):
    return line.split("#", 1)[0].rstrip()


def _read_option(reaction, words, line_no):
    key = words[0].lstrip("-").lower()
    if key in ("log_k", "logk", "log_k25"):
        reaction.log_k = float(words[1])
    elif key in ("delta_h", "deltah"):
        value = float(words[1])
        unit = words[2].lower() if len(words) > 2 else "kj"
        if unit not in ENTHALPY_UNITS:
            raise FormatError("line %d: unknown enthalpy unit '%s'" % (line_no, words[2]))
        reaction.delta_h = value * ENTHALPY_UNITS[unit]
    elif key == "no_check":
        reaction.no_check = True
    elif key in ANALYTIC_KEYS:
        try:
            terms = [float(word) for word in words[1:1 + ANALYTIC_TERMS]]
        except ValueError:
            raise FormatError("line %d: cannot read the analytic expression" % line_no)
        if not terms:
            raise FormatError("line %d: an analytic expression without terms" % line_no)
        reaction.analytic = terms + [0.0] * (ANALYTIC_TERMS - len(terms))


def _is_option(words):
    return words[0].startswith("-") or words[0].lower() in ("log_k", "delta_h", "logk", "deltah")


def read_source(path):
    source = SourceFile()
    block = None
    current = None       # reaction receiving options
    phase_name = None    # phases: name line waiting for its equation
    with open(path, encoding="latin-1") as handle:
        for line_no, raw in enumerate(handle, start=1):
            line = _strip_comment(raw)
            if not line.strip():
                continue
            words = line.split()
            if words[0] in BLOCKS:
                block, current, phase_name = words[0], None, None
                continue
            if words[0] == "END":
                block = None
                continue
            if block == "SOLUTION_MASTER_SPECIES":
                gfw = None
                if len(words) >= 5:
                    try:
                        gfw = float(words[4])
                    except ValueError:
                        gfw = None
                source.masters.append(MasterSpecies(words[0], words[1], gfw))
            elif block == "SURFACE_MASTER_SPECIES":
                source.surface_masters.append((words[0], words[1]))
            elif block in ("SOLUTION_SPECIES", "SURFACE_SPECIES"):
                if "=" in line and not _is_option(words):
                    current = parse_equation(line, line_no)
                    target = source.solution_species if block == "SOLUTION_SPECIES" \
                        else source.surface_species
                    target.append(current)
                elif current is not None and _is_option(words):
                    _read_option(current, words, line_no)
            elif block == "PHASES":
                if "=" in line and not _is_option(words):
                    current = parse_equation(line, line_no)
                    if phase_name is None:
                        source.orphan_phase_reactions.append(current)
                    else:
                        current.name = phase_name
                        source.phases.append(current)
                    phase_name = None
                elif _is_option(words):
                    if current is not None:
                        _read_option(current, words, line_no)
                else:
                    phase_name = words[0]
                    current = None
    for reaction in source.solution_species + source.surface_species + source.phases:
        apply_analytic(reaction)
    return source
